#pragma once

// The physics world's own parts, for the files of this folder only.

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <optional>

namespace qel {

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(glm::normalize(rotation)), ToBullet(position));
}

/// A collider in the world: alone, as a still object or a trigger that follows its transform, or as one child
/// of its body's compound shape.
struct Collider::Entry {
    Collider* Owner = nullptr;
    std::unique_ptr<btCollisionShape> Shape;
    Vector3 Scale{1};
    RigidBody* Body = nullptr;  ///< The body that it moves with.
    int32_t Child = -1;         ///< Its place in the body's compound shape; -1 when it stands alone.
    std::unique_ptr<btCollisionObject> Alone;
    Matrix4x4 Placed{0};  ///< The transform that it was last put at, when alone.
};

struct RigidBody::Entry {
    RigidBody* Owner = nullptr;
    std::unique_ptr<btCompoundShape> Compound;
    std::vector<Collider*> Children;
    std::unique_ptr<btRigidBody> Body;
    Matrix4x4 Placed{0};  ///< The transform that the body last had or gave.
    std::optional<Vector3> TargetPosition;
    std::optional<Quaternion> TargetRotation;
    // Its wheels, when it has any: a car.
    std::vector<WheelCollider*> Wheels;
    std::unique_ptr<btVehicleRaycaster> Raycaster;
    std::unique_ptr<btRaycastVehicle> Vehicle;
    float LastStep = 0.02f;
};

namespace PhysicsWorld {

/// The world, made when it is first needed.
btDiscreteDynamicsWorld& World();

/// These mark the bodies and colliders to be put together again before the next step or query.
void ColliderChanged(Collider& collider);
void ColliderLeft(Collider& collider);
void BodyChanged(RigidBody& body);
void BodyLeft(RigidBody& body);
void WheelChanged(WheelCollider& wheel);
void WheelLeft(WheelCollider& wheel);

/// The world's wheel for a wheel collider; null while it has no car.
const btWheelInfo* WheelOf(const WheelCollider& wheel);
btRaycastVehicle* VehicleOf(const WheelCollider& wheel);
float StepOf(const WheelCollider& wheel);

/// Puts together what changed, and hands moved transforms to the world.
void Prepare();

/// The world transform of a collider's shape: its transform's place and turn, and its centre.
btTransform ShapeTransform(const Collider& collider);

/// The collider that a world object and a child index of its shape stand for; null when none.
Collider* ColliderOf(const btCollisionObject* object, int32_t child);
bool IsBody(const btCollisionObject* object);

/// Hands a body's drag, constraints and gravity to its world body.
void ApplySettings(const RigidBody& body, btRigidBody& bullet);

int32_t LayerGroup(int32_t layer);
int32_t LayerMask(int32_t layer);

}  // namespace PhysicsWorld

}  // namespace qel
