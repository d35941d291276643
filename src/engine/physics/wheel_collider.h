#pragma once

#include "engine/base/math.h"
#include "engine/world/component.h"

namespace qel {

class RigidBody;

/// A wheel of a car: a spring from its transform down to the ground holds the car up, and the tyre's grip
/// drives, brakes and steers the body above it. The wheel's centre hangs up to SuspensionDistance below the
/// transform, where GetWorldPose puts it. Degrees and newton-metres.
class WheelCollider final : public Component {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// How far the spring may stretch below the wheel's rest place.
    float SuspensionDistance() const { return _suspensionDistance; }
    void SetSuspensionDistance(float distance);
    /// Spring strength and damping per unit of the car's mass.
    float SuspensionStiffness() const { return _stiffness; }
    void SetSuspensionStiffness(float stiffness);
    float SuspensionDamping() const { return _damping; }
    void SetSuspensionDamping(float damping);
    /// How hard the tyre grips before it slides.
    float FrictionSlip() const { return _frictionSlip; }
    void SetFrictionSlip(float slip);

    /// Positive turns right.
    float SteerAngle() const { return _steerAngle; }
    void SetSteerAngle(float degrees);
    float MotorTorque() const { return _motorTorque; }
    void SetMotorTorque(float torque);
    float BrakeTorque() const { return _brakeTorque; }
    void SetBrakeTorque(float torque);

    bool IsGrounded() const;
    /// Turns a minute.
    float Rpm() const;
    /// Where the wheel is and how it is turned, with its spin and steering.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    RigidBody* AttachedRigidBody() const;

    /// For the physics world: its index among its body's wheels, or -1.
    int32_t Index = -1;
    RigidBody* Body = nullptr;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Changed();

    float _radius = 0.5f, _suspensionDistance = 0.3f, _stiffness = 20, _damping = 2.3f, _frictionSlip = 10.5f;
    float _steerAngle = 0, _motorTorque = 0, _brakeTorque = 0;
};

}  // namespace qel
