/*
 * Each method checks its arguments, brings the physics world up to date, then reads or drives the
 * Bullet body held in _entry. Reads call PhysicsWorld::Prepare alone, while forces and most
 * setters go through Refresh, which also reapplies the settings. The entry or its body can still
 * be null afterwards, so reads fall back to zero, false or the transform, and writes leave the
 * world alone. Mass and the kinematic flag instead mark the body to be put together again.
 */
#include "engine/physics/rigid_body.h"

#include "engine/base/failure.h"
#include "engine/physics/physics_world.h"
#include "engine/world/scene_object.h"
#include "engine/world/transform.h"

#include <cmath>

namespace qel {
namespace {

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Returns its argument so that a check can sit inside an expression. Callers run it before they
// store or apply anything, so a bad value throws and changes nothing.
Vector3 Finite(Vector3 v, const char* what) {
    if (!IsFinite(v)) throw Failure("the {} must be finite, got ({}, {}, {})", what, v.x, v.y, v.z);
    return v;
}

float Finite(float value, const char* what) {
    if (!std::isfinite(value)) throw Failure("the {} must be finite, got {}", what, value);
    return value;
}

}  // namespace

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() {
    PhysicsWorld::BodyChanged(*this);
}

void RigidBody::OnDisable() {
    PhysicsWorld::BodyLeft(*this);
}

void RigidBody::OnDestroy() {
    PhysicsWorld::BodyLeft(*this);
}

/// Hands the settings to the world's body, putting it together first when it is new.
void RigidBody::Refresh() {
    // While disabled, a new setting stays in its field and nothing is handed over here. Callers
    // must test _entry again after Refresh, since it gives up silently.
    if (!IsActiveAndEnabled()) return;
    PhysicsWorld::Prepare();
    if (!_entry || !_entry->Body) return;
    PhysicsWorld::ApplySettings(*this, *_entry->Body);
}

Vector3 RigidBody::Velocity() const {
    PhysicsWorld::Prepare();
    return _entry && _entry->Body ? FromBullet(_entry->Body->getLinearVelocity()) : Vector3(0);
}

void RigidBody::SetVelocity(Vector3 velocity) {
    Finite(velocity, "velocity");
    Refresh();
    if (!_entry || !_entry->Body) return;
    _entry->Body->setLinearVelocity(ToBullet(velocity));
    // Bullet doesn't move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    _entry->Body->activate(true);
}

Vector3 RigidBody::AngularVelocity() const {
    PhysicsWorld::Prepare();
    return _entry && _entry->Body ? FromBullet(_entry->Body->getAngularVelocity()) : Vector3(0);
}

void RigidBody::SetAngularVelocity(Vector3 velocity) {
    Finite(velocity, "angular velocity");
    Refresh();
    if (!_entry || !_entry->Body) return;
    _entry->Body->setAngularVelocity(ToBullet(velocity));
    _entry->Body->activate(true);
}

void RigidBody::SetMass(float mass) {
    // Written as !(mass > 0) so that NaN, which fails every ordered comparison, is refused too.
    if (!(mass > 0) || !std::isfinite(mass)) throw Failure("the mass must be more than 0, got {}", mass);
    _mass = mass;
    PhysicsWorld::BodyChanged(*this);
}

void RigidBody::SetDrag(float drag) {
    // A negative drag becomes 0, so -0.5 is stored as 0. The finite check has to run first,
    // because std::max with NaN as its first argument returns NaN.
    _drag = std::max(Finite(drag, "drag"), 0.f);
    Refresh();
}

void RigidBody::SetAngularDrag(float drag) {
    _angularDrag = std::max(Finite(drag, "angular drag"), 0.f);
    Refresh();
}

void RigidBody::SetUseGravity(bool use) {
    _useGravity = use;
    Refresh();
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    // Its mesh colliders may change between their triangles and their hulls.
    PhysicsWorld::BodyChanged(*this);
    for (Collider* collider : GetSceneObject().GetComponents<Collider>(SceneObject::Reach::Children)) {
        if (collider->IsActiveAndEnabled()) PhysicsWorld::ColliderChanged(*collider);
    }
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
    _constraints = constraints;
    Refresh();
}

Vector3 RigidBody::Position() const {
    PhysicsWorld::Prepare();
    if (!_entry || !_entry->Body) return GetTransform().Position();
    return FromBullet(_entry->Body->getWorldTransform().getOrigin());
}

Quaternion RigidBody::Rotation() const {
    PhysicsWorld::Prepare();
    if (!_entry || !_entry->Body) return GetTransform().Rotation();
    return FromBullet(_entry->Body->getWorldTransform().getRotation());
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    // Pushing at the body's own origin makes the offset zero, so the force adds no turn.
    AddForceAtPosition(force, Position(), mode);
}

void RigidBody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(Rotation() * Finite(force, "force"), mode);
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    Finite(force, "force");
    Finite(position, "position");
    Refresh();
    // Kinematic bodies ignore forces, though bad arguments still throw above.
    if (!_entry || !_entry->Body || _isKinematic) return;
    btRigidBody& body = *_entry->Body;
    // Bullet wants the point relative to the body's origin, in world axes. A point (2, 0, 0) on a
    // body at (2, 1, 0) gives (0, -1, 0), and a force (3, 0, 0) there makes a torque of (0, 0, 3).
    const btVector3 offset = ToBullet(position) - body.getWorldTransform().getOrigin();
    // The world applies forces over a step, and impulses at once; the other two leave the mass out.
    switch (mode) {
    case ForceMode::Force: body.applyForce(ToBullet(force), offset); break;
    case ForceMode::Acceleration: body.applyForce(ToBullet(force * _mass), offset); break;
    case ForceMode::Impulse: body.applyImpulse(ToBullet(force), offset); break;
    // Bullet divides an impulse by the mass, so multiplying first cancels it: with mass 4, a
    // change of 2 becomes an impulse of 8 and again a speed of 2.
    case ForceMode::VelocityChange: body.applyImpulse(ToBullet(force * _mass), offset); break;
    }
    body.activate(true);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    Finite(torque, "torque");
    Refresh();
    if (!_entry || !_entry->Body || _isKinematic) return;
    btRigidBody& body = *_entry->Body;
    switch (mode) {
    case ForceMode::Force: body.applyTorque(ToBullet(torque)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBullet(torque)); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
        // Without the mass: the turn is scaled by the body's inertia.
        const btVector3 inertia = body.getInvInertiaDiagLocal();
        // An inverse inertia of 0 means the axis can't turn, so its scale stays 0 instead of
        // dividing by zero. An inverse of 0.5 gives 2: a torque of 3 becomes 6, which Bullet turns
        // back into 3.
        const btVector3 scale(inertia.x() ? 1 / inertia.x() : 0, inertia.y() ? 1 / inertia.y() : 0,
                              inertia.z() ? 1 / inertia.z() : 0);
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        // The inertia diagonal lies along the body's own axes, so the torque is turned into them,
        // scaled, and turned back to the world axes that applyTorque expects. The transpose of a
        // rotation is its inverse.
        const btVector3 local = basis.transpose() * ToBullet(torque);
        const btVector3 scaled = basis * (local * scale);
        mode == ForceMode::Acceleration ? body.applyTorque(scaled) : body.applyTorqueImpulse(scaled);
        break;
    }
    }
    body.activate(true);
}

void RigidBody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Finite(force, "force");
    Finite(position, "position");
    Finite(radius, "radius");
    Finite(upwardsModifier, "upwards modifier");
    const Vector3 center = Position();
    // Lowering the source tilts the push upwards. With the blast at (3, 0, 0), the body at the
    // origin and a modifier of 4, the push runs along (-0.6, 0.8, 0). The distance, here 5, is
    // measured from the lowered point too, and counts against the radius.
    const Vector3 from = position - Vector3(0, upwardsModifier, 0);
    const Vector3 away = center - from;
    const float distance = glm::length(away);
    if (radius > 0 && distance > radius) return;
    // The force falls off linearly: at distance 4 of radius 10 the share is 0.6. A radius of 0 or
    // less means full force at any distance.
    const float share = radius > 0 ? 1 - distance / radius : 1;
    // A body exactly at the source has no direction away from it, so it goes straight up; dividing
    // by 0 would give NaN.
    const Vector3 direction = distance > 0 ? away / distance : Vector3(0, 1, 0);
    AddForce(direction * force * share, mode);
}

void RigidBody::MovePosition(Vector3 position) {
    Finite(position, "position");
    Refresh();
    // Only records the target; the body doesn't move here, and a second call before the target is
    // used replaces the first.
    if (_entry) _entry->TargetPosition = position;
}

void RigidBody::MoveRotation(Quaternion rotation) {
    // One NaN or infinite component makes the whole sum non-finite, so a single test covers all
    // four. A zero quaternion can't be normalized into a turn, but other lengths are accepted and
    // stored as given.
    if (!std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w) || glm::length(rotation) == 0) {
        throw Failure("the rotation must be a finite turn");
    }
    Refresh();
    if (_entry) _entry->TargetRotation = rotation;
}

void RigidBody::Sleep() {
    Refresh();
    if (_entry && _entry->Body && !_isKinematic) {
        // Velocities are cleared first so that the body doesn't resume its old motion when it
        // wakes.
        _entry->Body->setLinearVelocity(btVector3(0, 0, 0));
        _entry->Body->setAngularVelocity(btVector3(0, 0, 0));
        _entry->Body->setActivationState(ISLAND_SLEEPING);
    }
}

void RigidBody::WakeUp() {
    Refresh();
    if (_entry && _entry->Body) _entry->Body->activate(true);
}

bool RigidBody::IsSleeping() const {
    PhysicsWorld::Prepare();
    // A body that Bullet has merely marked as wanting to deactivate still counts as awake.
    return _entry && _entry->Body && _entry->Body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace qel
