#pragma once

#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/lua_value.h"

namespace qel {

/// Drives a four-wheeled car for the racing game: Lua sets the throttle, the steering target, the brakes and a
/// timed reverse, and each frame hands them to the wheels, rear-wheel drive. A hit pushes the car and what it hit
/// apart and presses the car to the ground; the trigger objects that the car passes name functions of
/// `luaTable`, which are called with the table.
class WheelController final : public Component, public PhysicsListener {
public:
    Ref<RigidBody> carBody;
    float angleSpeed = 0;  ///< Degrees a second.
    float maxAngle = 0;
    float motorTorqueValue = 0;
    float brakeTorqueValue = 0;
    Ref<WheelCollider> leftF, leftB, rightF, rightB;
    Ref<Transform> modelLeftF, modelLeftB, modelRightF, modelRightB;
    float collisionRatio = 0;
    float minCollisionForce = 0;
    int32_t collisionLayerMask = 0;
    float collisionSnapRatio = 0;
    int32_t halfBrakeFrame = 0;
    LuaTable luaTable;

    void SetVerticalAxis(float value) { _verticalAxis = value; }
    float GetVerticalAxis() const { return _verticalAxis; }
    void SetHorizontalAxis(float value) { _horizontalAxis = value; }
    float GetHorizontalAxis() const { return _horizontalAxis; }
    void SetBrake(bool value) { _brake = value; }
    bool GetBrake() const { return _brake; }
    void SetTargetAngle(float angle) { _targetAngle = angle; }

    /// Ignored while a half brake runs. Started, it holds for `halfBrakeFrame` + 1 frames.
    void SetHalfBrake(bool value);
    /// Ignored while a reverse runs. Started, it lasts `frame` × 0.0333 seconds.
    void SetDriveBack(bool value, int32_t frame);

    /// Calls the function of that name in `luaTable`, with the table; a failure is logged and goes no further.
    void CallLuaFunction(const std::string& function);

    float SteerAngleNow() const { return _angle; }

private:
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override { Push(collision); }
    void OnCollisionStay(const Collision& collision) override { Push(collision); }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Push(const Collision& collision);

    float _angle = 0, _verticalAxis = 0, _horizontalAxis = 0;
    bool _brake = false, _halfBrake = false;
    float _targetAngle = 0;
    bool _driveBack = false;
    int32_t _halfBrakeCount = 0;
    float _driveBackCount = 0;
};

/// Names the functions of the car's Lua table that entering and leaving this trigger call. Staying calls none.
class RacingGameTriggerFunc final : public Component {
public:
    std::string enterFunc, stayFunc, exitFunc;

    const std::string& GetEnterFunc() const { return enterFunc; }
    const std::string& GetStayFunc() const { return stayFunc; }
    const std::string& GetExitFunc() const { return exitFunc; }
};

/// Eases the racing camera's turn about y toward a target angle, without wrapping the angles.
class RacingCarCameraController final : public Component {
public:
    Ref<Transform> rotationNode;
    float rotationSpeed = 0;  ///< Degrees a second.
    float startAngle = 0;

    void SetTargetRotation(float angle) { _targetAngle = angle; }

private:
    void Start() override;
    void Update() override;

    float _targetAngle = 0, _realAngle = 0;
};

}  // namespace qel
