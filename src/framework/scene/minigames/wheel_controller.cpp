/*
 * Turns the inputs stored by the setters into wheel angles, torques and model poses in `Update`,
 * and answers collisions and triggers as they are reported. `Update` steers first, then sets motor
 * and brake torques, then runs down the half-brake and reverse timers, and last copies the wheel
 * poses to the models. Collisions go through `Push` to impulses, and triggers through
 * `CallLuaFunction` to Lua. The camera controller is independent and shares just the stepping
 * helper `Toward`.
 */
#include "framework/scene/minigames/wheel_controller.h"

#include "engine/physics/collider.h"
#include "engine/reflect/lua_types.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "engine/world/transform.h"
#include "framework/core/qel_log.h"
#include "framework/core/script_helpers.h"

#include <cmath>

namespace qel {
namespace {

/// Moves toward a target by at most a step, without passing it.
float Toward(float from, float to, float step) {
    // Landing on the target here prevents overshoot: from 9 to 10 with a step of 3 gives 10, while
    // from 0 to 10 gives 3.
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

WheelCollider& Need(const Ref<WheelCollider>& wheel, const char* name) {
    if (!wheel.Get()) throw Failure("the wheel controller has no {} wheel", name);
    return *wheel.Get();
}

void PlaceModel(const Ref<Transform>& model, const Ref<WheelCollider>& wheel, const char* name) {
    Transform* shown = model.Get();
    if (!shown) throw Failure("the wheel controller has no {} wheel model", name);
    Vector3 position;
    Quaternion rotation;
    Need(wheel, name).GetWorldPose(position, rotation);
    shown->SetPosition(position);
    shown->SetRotation(rotation);
}

}  // namespace

void WheelController::SetHalfBrake(bool value) {
    if (_halfBrakeCount > 0) return;
    if (value) _halfBrakeCount = halfBrakeFrame;
    _halfBrake = value;
}

void WheelController::SetDriveBack(bool value, int32_t frame) {
    if (_driveBackCount > 0) return;
    if (value) _driveBackCount = static_cast<float>(frame) * 0.0333f;
    _driveBack = value;
}

void WheelController::Update() {
    const float dt = Time::DeltaTime();
    float target = _driveBack ? -_targetAngle : _targetAngle;
    // The limit holds on both sides, after the reverse has flipped the sign: with a `maxAngle` of
    // 30, a target of 45 becomes 30, or -30 in reverse.
    target = target > 0 ? std::min(target, maxAngle) : std::max(target, -maxAngle);
    const float rate = _driveBack ? 2 * angleSpeed : angleSpeed;
    _angle = Toward(_angle, target, rate * dt);
    Need(leftF, "front-left").SetSteerAngle(_angle);
    Need(rightF, "front-right").SetSteerAngle(_angle);

    // The half brake cuts the motor even in reverse. In reverse the throttle is ignored and -2
    // takes its place, so a `motorTorqueValue` of 100 gives -200.
    const float motor = _halfBrake ? 0 : (_driveBack ? -2.f : _verticalAxis) * motorTorqueValue;
    Need(leftB, "rear-left").SetMotorTorque(motor);
    Need(rightB, "rear-right").SetMotorTorque(motor);

    // The rear wheels brake only under the half brake.
    const float brake = _brake ? brakeTorqueValue : 0;
    // `Need` has already thrown above if one of these four is missing, so they are used here
    // without another check.
    for (const Ref<WheelCollider>* wheel : {&leftF, &leftB, &rightF, &rightB})
        wheel->Get()->SetBrakeTorque(brake);
    const float halfBrake = _halfBrake ? brakeTorqueValue : 0;
    // Must follow the loop, whose value for the rear wheels this replaces.
    leftB.Get()->SetBrakeTorque(halfBrake);
    rightB.Get()->SetBrakeTorque(halfBrake);

    // Counted after the torques are set, so a `halfBrakeFrame` of 2 brakes in three updates, as
    // the count goes 1, 0, -1.
    if (_halfBrake && --_halfBrakeCount < 0) _halfBrake = false;
    if (_driveBack) {
        _driveBackCount -= dt;
        if (_driveBackCount < 0) _driveBack = false;
    }

    PlaceModel(modelLeftF, leftF, "front-left");
    PlaceModel(modelLeftB, leftB, "rear-left");
    PlaceModel(modelRightF, rightF, "front-right");
    PlaceModel(modelRightB, rightB, "rear-right");
}

void WheelController::Push(const Collision& collision) {
    Collider* other = collision.collider;
    if (!other) return;
    for (const ContactPoint& contact : collision.contacts) {
        const int32_t layer = other->GetSceneObject().Layer();
        // The mask has one bit per layer: 8 accepts layer 3. Reducing the layer to 0 to 31 keeps
        // the shift within the 32-bit value.
        if (!(static_cast<uint32_t>(collisionLayerMask) & (1u << (layer & 31)))) continue;
        RigidBody* car = carBody.Get();
        if (!car) throw Failure("the wheel controller on '{}' has no car body", Name());
        const Vector3 n = contact.normal;
        const float f = std::max(glm::dot(car->Velocity(), n), minCollisionForce);
        // The downward push on the car is at least 3. With a normal of (1, 0, 0), `f` at 4 and a
        // `collisionRatio` of 0.5, the car gets (2, -3, 0) and the other body (-2, 3, 0).
        const float u = std::max(-(f * n.y * collisionRatio), 3.f);
        car->AddForce({f * n.x * collisionRatio, -u, f * n.z * collisionRatio}, ForceMode::Impulse);
        if (auto* body = other->GetSceneObject().GetComponent<RigidBody>()) {
            body->AddForce({-f * n.x * collisionRatio, u, -f * n.z * collisionRatio}, ForceMode::Impulse);
        }
        // Applied for each accepted contact, so several contacts press harder than one.
        car->AddForce(Vector3(0, -1, 0) * glm::length(car->Velocity()) * collisionSnapRatio,
                      ForceMode::Impulse);
    }
}

void WheelController::OnTriggerEnter(Collider& other) {
    const auto* trigger = other.GetSceneObject().GetComponent<RacingGameTriggerFunc>();
    if (trigger && !trigger->GetEnterFunc().empty()) CallLuaFunction(trigger->GetEnterFunc());
}

void WheelController::OnTriggerExit(Collider& other) {
    const auto* trigger = other.GetSceneObject().GetComponent<RacingGameTriggerFunc>();
    if (trigger && !trigger->GetExitFunc().empty()) CallLuaFunction(trigger->GetExitFunc());
}

void WheelController::CallLuaFunction(const std::string& function) {
    try {
        if (!luaTable) return;
        const LuaFunction found = luaTable.Function(function);
        if (!found) return;
        Lua::Call(found, luaTable);
    } catch (const std::exception& failure) {
        QelLog::Error("WheelController",
                      "function:" + function + "\ngo:" + QelUtils::GetFullPath(&GetSceneObject()) +
                          "\nno luatable active:" + (luaTable ? "False" : "True") + "\n" + failure.what());
    }
}

void RacingCarCameraController::Start() {
    // Equal angles keep `Update` idle until a new target is set; a target set before this point is
    // replaced.
    _targetAngle = _realAngle = startAngle;
    Transform* node = rotationNode.Get();
    if (!node) throw Failure("the racing camera has no node to turn");
    node->SetLocalEulerAngles({0, startAngle, 0});
}

void RacingCarCameraController::Update() {
    if (std::abs(_realAngle - _targetAngle) <= 0.1f) return;
    _realAngle = Toward(_realAngle, _targetAngle, Time::DeltaTime() * rotationSpeed);
    Transform* node = rotationNode.Get();
    if (!node) throw Failure("the racing camera has no node to turn");
    node->SetLocalEulerAngles({0, _realAngle, 0});
}

}  // namespace qel
