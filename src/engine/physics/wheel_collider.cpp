/*
 * Keeps the settings of one wheel and hands the simulating to PhysicsWorld. Spring, size and grip
 * settings are checked, stored and reported to the world at once, while steering, motor and brake
 * values are only stored. The queries call Prepare first and then read Bullet's state for the
 * wheel, with a fallback for a wheel that has no vehicle.
 */
#include "engine/physics/wheel_collider.h"

#include "engine/base/failure.h"
#include "engine/physics/physics_world.h"
#include "engine/world/scene_object.h"
#include "engine/world/transform.h"

#include <cmath>
#include <numbers>

namespace qel {
namespace {

// Written as !(value > 0) so that NaN fails too. The throw comes before the caller's assignment,
// so a refused value leaves the old setting in place.
float Positive(float value, const char* what) {
    if (!(value > 0) || !std::isfinite(value))
        throw Failure("the {} must be more than 0, got {}", what, value);
    return value;
}

float Finite(float value, const char* what) {
    if (!std::isfinite(value)) throw Failure("the {} must be finite, got {}", what, value);
    return value;
}

}  // namespace

void WheelCollider::OnEnable() {
    PhysicsWorld::WheelChanged(*this);
}

void WheelCollider::OnDisable() {
    PhysicsWorld::WheelLeft(*this);
}

void WheelCollider::OnDestroy() {
    PhysicsWorld::WheelLeft(*this);
}

// A disabled wheel only stores the new value; OnEnable reports the wheel later.
void WheelCollider::Changed() {
    if (IsActiveAndEnabled()) PhysicsWorld::WheelChanged(*this);
}

void WheelCollider::SetRadius(float radius) {
    _radius = Positive(radius, "radius");
    Changed();
}

void WheelCollider::SetSuspensionDistance(float distance) {
    _suspensionDistance = Positive(distance, "suspension distance");
    Changed();
}

void WheelCollider::SetSuspensionStiffness(float stiffness) {
    _stiffness = Positive(stiffness, "suspension stiffness");
    Changed();
}

void WheelCollider::SetSuspensionDamping(float damping) {
    _damping = Positive(damping, "suspension damping");
    Changed();
}

void WheelCollider::SetFrictionSlip(float slip) {
    _frictionSlip = Positive(slip, "friction slip");
    Changed();
}

void WheelCollider::SetSteerAngle(float degrees) {
    _steerAngle = Finite(degrees, "steer angle");
}

void WheelCollider::SetMotorTorque(float torque) {
    _motorTorque = Finite(torque, "motor torque");
}

void WheelCollider::SetBrakeTorque(float torque) {
    // A negative torque becomes 0, so -50 means no braking, but NaN and infinity still throw
    // because Finite runs first.
    _brakeTorque = std::max(Finite(torque, "brake torque"), 0.f);
}

RigidBody* WheelCollider::AttachedRigidBody() const {
    PhysicsWorld::Prepare();
    return Body;
}

bool WheelCollider::IsGrounded() const {
    PhysicsWorld::Prepare();
    const btWheelInfo* info = PhysicsWorld::WheelOf(*this);
    return info && info->m_raycastInfo.m_isInContact;
}

float WheelCollider::Rpm() const {
    PhysicsWorld::Prepare();
    const btWheelInfo* info = PhysicsWorld::WheelOf(*this);
    if (!info) return 0;
    // Bullet gives the radians turned in one step: 0.2 in a step of 0.02 s is 10 radians a second,
    // or about 95.5 turns a minute.
    return info->m_deltaRotation / PhysicsWorld::StepOf(*this) * 60 / (2 * std::numbers::pi_v<float>);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    PhysicsWorld::Prepare();
    btRaycastVehicle* vehicle = PhysicsWorld::VehicleOf(*this);
    // Without a vehicle the wheel is shown hanging at full stretch, with neither spin nor
    // steering.
    if (!vehicle) {
        position = GetTransform().Position() -
                   GetTransform().TransformDirection(Vector3(0, 1, 0)) * _suspensionDistance;
        rotation = GetTransform().Rotation();
        return;
    }
    // Placing the wheel forgets whether it touches the ground, which the last step found out.
    btWheelInfo& info = vehicle->getWheelInfo(Index);
    const bool touching = info.m_raycastInfo.m_isInContact;
    // Passing false places the wheel by the body's simulated transform, the same one the rotation
    // below starts from, and not by the motion state's.
    vehicle->updateWheelTransform(Index, false);
    info.m_raycastInfo.m_isInContact = touching;
    position = FromBullet(info.m_worldTransform.getOrigin());
    const Quaternion car = FromBullet(vehicle->getRigidBody()->getWorldTransform().getRotation());
    // Spin is about the local X axis and steering about Y. Bullet keeps the spin in radians, the
    // steer angle is already in degrees.
    rotation = car * FromEulerAngles(Vector3(glm::degrees(info.m_rotation), _steerAngle, 0));
}

}  // namespace qel
