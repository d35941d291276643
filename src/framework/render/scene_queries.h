#pragma once

#include "engine/gfx/camera.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"

/// The physics queries that scripts reach through SceneUtils. Absence is none, or an empty hit.
namespace qel::SceneUtils {

/// The scene object of the first collider along the ray, at any distance and in any layer.
SceneObject* RayCastIn3D(Ray ray);
/// The hit of that collider; an empty one when there is none.
RayHit RayCastHitInfo(Ray ray);
/// Every hit within the distance and the layers of the mask, nearest first.
std::vector<RayHit> RayCastHitInfoAll(Ray ray, float maxDistance, int32_t layerMask);

/// The first flat collider that overlaps the circle, and all of them.
Collider2D* OverlapCircle(float x, float y, float radius);
std::vector<Collider2D*> OverlapCircleAll(float x, float y, float radius, int32_t layerMask = -1);

}  // namespace qel::SceneUtils
