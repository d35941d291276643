/*
 * Thin forwards from script calls to the 3D and 2D physics queries, turning rays and coordinates
 * into their arguments.
 */
#include "framework/render/scene_queries.h"

#include "engine/physics/collider.h"
#include "engine/world/scene_object.h"

namespace qel::SceneUtils {

SceneObject* RayCastIn3D(Ray ray) {
    // Shares the query below, so both calls agree on the collider.
    const RayHit hit = RayCastHitInfo(ray);
    return hit.collider ? &hit.collider->GetSceneObject() : nullptr;
}

RayHit RayCastHitInfo(Ray ray) {
    RayHit hit;
    // The result of the call is not needed: without a hit, the hit keeps its constructed, empty
    // state.
    Physics::Raycast(ray.origin, ray.direction, Physics::Infinity, Physics::AllLayers, hit);
    return hit;
}

std::vector<RayHit> RayCastHitInfoAll(Ray ray, float maxDistance, int32_t layerMask) {
    return Physics::RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}

Collider2D* OverlapCircle(float x, float y, float radius) {
    return Physics2D::OverlapCircle({x, y}, radius);
}

std::vector<Collider2D*> OverlapCircleAll(float x, float y, float radius, int32_t layerMask) {
    return Physics2D::OverlapCircleAll({x, y}, radius, layerMask);
}

}  // namespace qel::SceneUtils
