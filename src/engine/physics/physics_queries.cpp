/*
 * Answers ray, sweep and overlap questions about the physics world, and the sweep tests of a rigid
 * body. Each public query checks its input, builds a temporary Bullet shape if it needs one, and
 * goes through CastRay, Sweep or Overlap. These first call PhysicsWorld::Prepare, so that queued
 * changes count, then collect every Bullet result and turn it into colliders. Ray and sweep hits
 * come back sorted by distance, which is why the single-hit forms can take the first. A transform
 * that has merely moved is seen after the next step or after SyncTransforms.
 */
#include "engine/base/failure.h"
#include "engine/physics/physics_world.h"
#include "engine/world/scene_object.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

// An endless ray or sweep reaches this far.
constexpr float Reach = 1e6f;

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckPoint(Vector3 v, const char* what) {
    if (!IsFinite(v)) throw Failure("the {} must be finite, got ({}, {}, {})", what, v.x, v.y, v.z);
}

/// Throws for a size that is not a finite number above 0.
float CheckSize(float size, const char* what) {
    // Written as a negation because a NaN fails every comparison, so NaN is refused along with 0
    // and negative sizes.
    if (!(size > 0) || !std::isfinite(size)) throw Failure("the {} must be more than 0, got {}", what, size);
    return size;
}

/// The unit direction and the distance of a query, or nothing when it can meet nothing.
bool Aim(Vector3 direction, float maxDistance, Vector3& unit, float& distance) {
    CheckPoint(direction, "direction");
    // NaN is an error, but infinity is allowed and is cut to Reach below.
    if (std::isnan(maxDistance)) throw Failure("the distance must be a number");
    // A zero direction or a distance of 0 or less is no error: the query just finds nothing. This
    // also keeps normalize from dividing by zero.
    if (glm::length(direction) == 0 || !(maxDistance > 0)) return false;
    unit = glm::normalize(direction);
    // A distance of 50 stays 50, while infinity becomes 1e6. Bullet needs a finite end point, and
    // hit fractions are scaled by this same distance.
    distance = std::min(maxDistance, Reach);
    return true;
}

/// Every hit of a ray, with the triangle that it met.
struct RayHits final : btCollisionWorld::RayResultCallback {
    struct Found {
        const btCollisionObject* Object;
        // The share of the whole way at which the hit lies, from 0 at the start to 1 at the end.
        float Fraction;
        btVector3 Normal;
        int Part, Triangle;
    };
    std::vector<Found> Hits;

    explicit RayHits(int32_t layerMask) {
        // Bullet wants each side's group to be in the other's mask. With every bit set here, the
        // layers that an object ignores do not hide it from a ray, and the caller's layer mask
        // decides.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = layerMask;
        // Triangles that the ray meets from behind are left out.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btVector3 normal = result.m_hitNormalLocal;
        // Only the rotation applies to a normal. The object's position must not shift it.
        if (!normalInWorldSpace) normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
        // Bullet gives no shape info for a plain convex shape, and -1 then stands for no part and
        // no triangle.
        const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_shapePart : -1;
        const int triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Hits.push_back(
            {result.m_collisionObject, static_cast<float>(result.m_hitFraction), normal, part, triangle});
        m_collisionObject = result.m_collisionObject;
        // The returned value is the new end of the ray for Bullet. This callback leaves
        // m_closestHitFraction at its first value of 1, so a near hit does not cut off the farther
        // ones.
        return m_closestHitFraction;  // keeps going, to find them all
    }
};

/// Every collider that a swept shape meets after leaving its start.
struct SweepHits final : btCollisionWorld::ConvexResultCallback {
    struct Found {
        const btCollisionObject* Object;
        float Fraction;
        btVector3 Point, Normal;
        int Child;
    };
    std::vector<Found> Hits;
    // One object that the sweep passes through, such as the body that is itself being swept. Null
    // skips nothing.
    const btCollisionObject* Skip = nullptr;

    explicit SweepHits(int32_t layerMask) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = layerMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Tested before the exact shape test, so the skipped object never yields a hit.
        if (Skip && proxy->m_clientObject == Skip) return false;
        return ConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction <= 0) return m_closestHitFraction;  // touching at the start
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace)
            normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
        // For a compound shape Bullet puts the child's number in the triangle index, and
        // ColliderOf takes it from there.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        // Despite its name, Bullet's m_hitPointLocal is already in world space here, so unlike the
        // normal it is not turned.
        Hits.push_back({result.m_hitCollisionObject, static_cast<float>(result.m_hitFraction),
                        result.m_hitPointLocal, normal, child});
        return m_closestHitFraction;
    }
};

/// The colliders that a shape at rest overlaps.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    std::vector<Collider*> Found;

    explicit Overlaps(int32_t layerMask) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = layerMask;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        // The contact test also reports points across a small gap. A distance above 0 is such a
        // gap, while exactly 0 still counts as an overlap.
        if (point.getDistance() > 0) return 0;
        Collider* collider = PhysicsWorld::ColliderOf(other->getCollisionObject(), other->m_index);
        // Two shapes can share several contact points, so a collider is added the first time and
        // then passed over.
        if (collider && std::find(Found.begin(), Found.end(), collider) == Found.end())
            Found.push_back(collider);
        return 0;
    }
};

RayHit MakeHit(const btCollisionObject* object, int child, int triangle, float fraction, float distance,
               Vector3 origin, Vector3 direction, const btVector3& normal) {
    RayHit hit;
    hit.collider = PhysicsWorld::ColliderOf(object, child);
    // The direction must be of unit length for this to hold. A fraction of 0.25 on a way of 40
    // gives a distance of 10, and the point lies 10 along the ray.
    hit.distance = fraction * distance;
    hit.point = origin + direction * hit.distance;
    // A zero normal stays zero, since normalizing it would give NaN.
    hit.normal = glm::length(FromBullet(normal)) > 0 ? glm::normalize(FromBullet(normal)) : Vector3(0);
    // FillHit adds what the collider itself knows about the child or triangle. Without a collider
    // the hit stays bare, and CastRay drops it.
    if (hit.collider) hit.collider->FillHit(hit, child, triangle);
    return hit;
}

std::vector<RayHit> CastRay(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask) {
    CheckPoint(origin, "origin");
    Vector3 unit;
    float distance;
    if (!Aim(direction, maxDistance, unit, distance)) return {};
    // Colliders and bodies that were added or changed since the last step enter the world here.
    // Without it the ray would meet the old shapes.
    PhysicsWorld::Prepare();
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * distance);
    RayHits found(layerMask);
    PhysicsWorld::World().rayTest(from, to, found);
    std::vector<RayHit> hits;
    for (const RayHits::Found& one : found.Hits) {
        // A body's compound shape names its child in the triangle index.
        const bool isBody = PhysicsWorld::IsBody(one.Object);
        // The same number means two things: a 2 on a body is its third child collider, while on a
        // collider that stands alone it is triangle 2 of its mesh.
        const int child = isBody ? one.Triangle : -1;
        const int triangle = isBody ? -1 : one.Triangle;
        RayHit hit = MakeHit(one.Object, child, triangle, one.Fraction, distance, origin, unit, one.Normal);
        if (hit.collider) hits.push_back(hit);
    }
    // Bullet reports hits in the order in which it visits objects, not by distance. First depends
    // on this sort.
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RayHit> Sweep(const btConvexShape& shape, Vector3 origin, Quaternion orientation,
                          Vector3 direction, float maxDistance, int32_t layerMask,
                          const btCollisionObject* skip = nullptr) {
    Vector3 unit;
    float distance;
    if (!Aim(direction, maxDistance, unit, distance)) return {};
    PhysicsWorld::Prepare();
    // Both ends have the same orientation, so the shape slides without turning.
    const btTransform from = ToBullet(origin, orientation),
                      to = ToBullet(origin + unit * distance, orientation);
    SweepHits found(layerMask);
    found.Skip = skip;
    PhysicsWorld::World().convexSweepTest(&shape, from, to, found);
    std::vector<RayHit> hits;
    for (const SweepHits::Found& one : found.Hits) {
        RayHit hit;
        hit.collider = PhysicsWorld::ColliderOf(one.Object, one.Child);
        if (!hit.collider) continue;
        hit.distance = one.Fraction * distance;
        // The contact point is kept as Bullet gives it. It lies on the surface that was met, which
        // is in general off the line that the shape's centre follows.
        hit.point = FromBullet(one.Point);
        hit.normal =
            glm::length(FromBullet(one.Normal)) > 0 ? glm::normalize(FromBullet(one.Normal)) : Vector3(0);
        hits.push_back(hit);
    }
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

bool First(const std::vector<RayHit>& hits, RayHit& hit) {
    // A miss resets the caller's hit, so nothing of an earlier query is left in it. The list must
    // be sorted by now.
    hit = hits.empty() ? RayHit() : hits.front();
    return !hits.empty();
}

std::vector<Collider*> Overlap(btCollisionShape& shape, Vector3 position, Quaternion orientation,
                               int32_t layerMask) {
    PhysicsWorld::Prepare();
    // The probe is never added to the world. It lives for this one test and has no user pointer,
    // so it cannot be taken for a collider.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBullet(position, orientation));
    Overlaps found(layerMask);
    PhysicsWorld::World().contactTest(&probe, found);
    return found.Found;
}

Quaternion CheckTurn(Quaternion q) {
    // One NaN or infinity among the four parts makes the sum not finite, so a single test covers
    // them all.
    if (!std::isfinite(q.x + q.y + q.z + q.w) || glm::length(q) == 0)
        throw Failure("the orientation must be a turn");
    // A quaternion of any other length is accepted and scaled, so (0, 0, 0, 2) counts as no turn.
    return glm::normalize(q);
}

/// A capsule between two points, standing along y, and the turn and centre that put it there.
struct Capsule {
    std::unique_ptr<btCapsuleShape> Shape;
    Vector3 Center;
    Quaternion Turn;
};

Capsule MakeCapsule(Vector3 point1, Vector3 point2, float radius) {
    CheckPoint(point1, "first point");
    CheckPoint(point2, "second point");
    CheckSize(radius, "radius");
    const Vector3 spine = point2 - point1;
    const float length = glm::length(spine);
    const Quaternion turn =
        length > 0 ? Quaternion(Vector3(0, 1, 0), spine / length) : Quaternion(1, 0, 0, 0);
    // Bullet's height runs between the centres of the two caps. Points (0, 0, 0) and (0, 2, 0)
    // with radius 0.5 give height 2, centre (0, 1, 0) and a full length of 3.
    return {std::make_unique<btCapsuleShape>(radius, length), (point1 + point2) / 2.f, turn};
}

}  // namespace

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, RayHit& hit) {
    return First(CastRay(origin, direction, maxDistance, layerMask), hit);
}

std::vector<RayHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask) {
    return CastRay(origin, direction, maxDistance, layerMask);
}

bool Linecast(Vector3 start, Vector3 end, int32_t layerMask, RayHit& hit) {
    // The end is checked here so that the message names it. CastRay checks the start. When both
    // are the same point the direction is zero and the answer is a miss.
    CheckPoint(end, "end");
    return Raycast(start, end - start, glm::length(end - start), layerMask, hit);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int32_t layerMask,
                RayHit& hit) {
    return First(SphereCastAll(origin, radius, direction, maxDistance, layerMask), hit);
}

std::vector<RayHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                  int32_t layerMask) {
    CheckPoint(origin, "origin");
    // A sphere looks the same from every side, so the sweep gets the identity turn.
    const btSphereShape sphere(CheckSize(radius, "radius"));
    return Sweep(sphere, origin, Quaternion(1, 0, 0, 0), direction, maxDistance, layerMask);
}

bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                 int32_t layerMask, RayHit& hit) {
    return First(CapsuleCastAll(point1, point2, radius, direction, maxDistance, layerMask), hit);
}

std::vector<RayHit> CapsuleCastAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                   float maxDistance, int32_t layerMask) {
    // The capsule owns its shape and must live until Sweep returns, as Sweep takes a bare
    // reference.
    const Capsule capsule = MakeCapsule(point1, point2, radius);
    return Sweep(*capsule.Shape, capsule.Center, capsule.Turn, direction, maxDistance, layerMask);
}

bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
             float maxDistance, int32_t layerMask, RayHit& hit) {
    return First(BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask), hit);
}

std::vector<RayHit> BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                               float maxDistance, int32_t layerMask) {
    CheckPoint(center, "centre");
    // Each half size is checked alone, so a flat box with one side of 0 throws.
    const btBoxShape box(btVector3(CheckSize(halfExtents.x, "half size"),
                                   CheckSize(halfExtents.y, "half size"),
                                   CheckSize(halfExtents.z, "half size")));
    return Sweep(box, center, CheckTurn(orientation), direction, maxDistance, layerMask);
}

std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int32_t layerMask) {
    CheckPoint(position, "position");
    btSphereShape sphere(CheckSize(radius, "radius"));
    return Overlap(sphere, position, Quaternion(1, 0, 0, 0), layerMask);
}

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  int32_t layerMask) {
    CheckPoint(center, "centre");
    btBoxShape box(btVector3(CheckSize(halfExtents.x, "half size"), CheckSize(halfExtents.y, "half size"),
                             CheckSize(halfExtents.z, "half size")));
    return Overlap(box, center, CheckTurn(orientation), layerMask);
}

std::vector<Collider*> OverlapCapsule(Vector3 point1, Vector3 point2, float radius, int32_t layerMask) {
    Capsule capsule = MakeCapsule(point1, point2, radius);
    return Overlap(*capsule.Shape, capsule.Center, capsule.Turn, layerMask);
}

bool CheckSphere(Vector3 position, float radius, int32_t layerMask) {
    // Gathers the full list and then asks if it is empty, so it costs as much as the overlap
    // query. The box and capsule forms work the same way.
    return !OverlapSphere(position, radius, layerMask).empty();
}

bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int32_t layerMask) {
    return !OverlapBox(center, halfExtents, orientation, layerMask).empty();
}

bool CheckCapsule(Vector3 point1, Vector3 point2, float radius, int32_t layerMask) {
    return !OverlapCapsule(point1, point2, radius, layerMask).empty();
}

}  // namespace Physics

std::vector<RayHit> RigidBody::SweepTestAll(Vector3 direction, float maxDistance) {
    // Prepare comes first because it is what creates the entry and Bullet body of a new component.
    PhysicsWorld::Prepare();
    if (!_entry || !_entry->Body) return {};
    const btCollisionObject* self = _entry->Body.get();
    std::vector<RayHit> hits;
    for (Collider* collider : _entry->Children) {
        const Collider::Entry* part = collider->WorldEntry();
        // Bullet sweeps convex shapes only, so the body's compound is swept child by child, and
        // children of another kind are passed over.
        const auto* convex = part ? dynamic_cast<const btConvexShape*>(part->Shape.get()) : nullptr;
        if (!convex) continue;
        const btTransform place = PhysicsWorld::ShapeTransform(*collider);
        for (RayHit& hit :
             Sweep(*convex, FromBullet(place.getOrigin()), FromBullet(place.getRotation()), direction,
                   maxDistance, PhysicsWorld::LayerMask(GetSceneObject().Layer()), self)) {
            // The skipped object is the body's compound alone. A collider that stands by itself
            // but still belongs to this body, as a trigger may, is dropped here.
            if (hit.collider->AttachedRigidBody() == this) continue;
            // Several children can meet the same collider. If one meets a wall at 3 and another at
            // 2, the hit at 2 is kept, since the nearer child stops the body.
            const auto same = std::find_if(hits.begin(), hits.end(), [&](const RayHit& other) {
                return other.collider == hit.collider;
            });
            if (same == hits.end()) {
                hits.push_back(hit);
            } else if (hit.distance < same->distance) {
                *same = hit;
            }
        }
    }
    // Each sweep was sorted by itself, but the merged list is not.
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

bool RigidBody::SweepTest(Vector3 direction, float maxDistance, RayHit& hit) {
    return First(SweepTestAll(direction, maxDistance), hit);
}

}  // namespace qel
