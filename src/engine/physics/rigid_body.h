#pragma once

#include "engine/physics/physics.h"
#include "engine/world/component.h"

#include <memory>

namespace qel {

/// Axes that a body may not move along or turn about.
enum class RigidBodyConstraints {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

/// How a force is applied: over the step with the mass, over the step without it, or at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Moves its scene object by the laws of motion, with the colliders on that object and below it (down to the
/// next body) as its shape. A kinematic body is moved by its transform or MovePosition and pushes others
/// without being pushed. Forces gather until the next step.
class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;  ///< Radians a second.
    void SetAngularVelocity(Vector3 velocity);

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidBodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidBodyConstraints constraints);

    /// Where the body is in the physics world, which the transform follows after each step.
    Vector3 Position() const;
    Quaternion Rotation() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// A push away from `position` that falls off to nothing at `radius`; `upwardsModifier` lowers the
    /// point it seems to come from, which lifts what it pushes.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Moves or turns the body in the next step: a kinematic body sweeps there, pushing what is in the way.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// The body's shape swept along a direction, as far as the first collider that is not its own.
    bool SweepTest(Vector3 direction, float maxDistance, RayHit& hit);
    std::vector<RayHit> SweepTestAll(Vector3 direction, float maxDistance);

    /// For the physics world: its standing in it, which it owns.
    struct Entry;
    Entry* WorldEntry() const { return _entry.get(); }
    std::unique_ptr<Entry>& OwnEntry() { return _entry; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Refresh();

    float _mass = 1, _drag = 0, _angularDrag = 0.05f;
    bool _useGravity = true, _isKinematic = false;
    RigidBodyConstraints _constraints = RigidBodyConstraints::None;
    std::unique_ptr<Entry> _entry;
};

/// What a contact of two colliders is told: the other side, and where and how hard they touch.
struct ContactPoint {
    Vector3 point{0}, normal{0};  ///< The normal points from the other collider toward this one.
    float separation = 0;
};

struct Collision {
    Collider* collider = nullptr;    ///< The other one.
    RigidBody* rigidBody = nullptr;  ///< The other one's, if it has one.
    Vector3 relativeVelocity{0};
    Vector3 impulse{0};
    std::vector<ContactPoint> contacts;
};

/// A component that hears the contacts and triggers of the colliders on its scene object, and of the colliders
/// of the body there. Each call comes after the step, and may destroy anything, its own object included.
class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
};

}  // namespace qel
