/*
 * Registers the racing, pinball and dressing components with `Classes`, tying C++ members to the
 * names they are known by. `DeclareMinigameClasses` passes one registry through three helpers that
 * hold no state of their own. Each chain starts with `Add`, which names the type and its
 * `Component` base, and then appends that type's members. The names are separate string literals,
 * so renaming a C++ member leaves its registered name as it was.
 */
#include "framework/scene/minigames/minigames_classes.h"

#include "engine/reflect/classes.h"
#include "engine/world/scene_object.h"
#include "engine/world/transform.h"
#include "framework/scene/minigames/pinball.h"
#include "framework/scene/minigames/scene_dressing.h"
#include "framework/scene/minigames/wheel_controller.h"

namespace qel {
namespace {

// The car's wheel and model references, tuning values and input calls are registered here, while
// its running state, such as `_angle` and the two countdowns, is not. `SteerAngleNow` and the
// public `CallLuaFunction` are left out as well.
void DeclareRacing(Classes& classes) {
    using W = WheelController;
    classes.Add<W, Component>("WheelController")
        .Field<&W::carBody>("carBody")
        .Field<&W::angleSpeed>("angleSpeed")
        .Field<&W::maxAngle>("maxAngle")
        .Field<&W::motorTorqueValue>("motorTorqueValue")
        .Field<&W::brakeTorqueValue>("brakeTorqueValue")
        .Field<&W::leftF>("leftF")
        .Field<&W::leftB>("leftB")
        .Field<&W::rightF>("rightF")
        .Field<&W::rightB>("rightB")
        .Field<&W::modelLeftF>("modelLeftF")
        .Field<&W::modelLeftB>("modelLeftB")
        .Field<&W::modelRightF>("modelRightF")
        .Field<&W::modelRightB>("modelRightB")
        .Field<&W::collisionRatio>("collisionRatio")
        .Field<&W::minCollisionForce>("minCollisionForce")
        .Field<&W::collisionLayerMask>("collisionLayerMask")
        .Field<&W::collisionSnapRatio>("collisionSnapRatio")
        .Field<&W::halfBrakeFrame>("halfBrakeFrame")
        .Property<[](const W& w) { return w.luaTable; }, [](W& w, LuaTable table) { w.luaTable = table; }>(
            "luaTable")
        .Method<&W::SetVerticalAxis>("SetVerticalAxis", "value")
        .Method<&W::GetVerticalAxis>("GetVerticalAxis")
        .Method<&W::SetHorizontalAxis>("SetHorizontalAxis", "value")
        .Method<&W::GetHorizontalAxis>("GetHorizontalAxis")
        .Method<&W::SetBrake>("SetBrake", "value")
        .Method<&W::GetBrake>("GetBrake")
        .Method<&W::SetTargetAngle>("SetTargetAngle", "angle")
        .Method<&W::SetHalfBrake>("SetHalfBrake", "value")
        .Method<&W::SetDriveBack>("SetDriveBack", "value", "frame");
    classes.Add<RacingGameTriggerFunc, Component>("RacingGameTriggerFunc")
        .WithoutGlobal()
        .Stored<&RacingGameTriggerFunc::enterFunc>("enterFunc")
        .Stored<&RacingGameTriggerFunc::stayFunc>("stayFunc")
        .Stored<&RacingGameTriggerFunc::exitFunc>("exitFunc");
    using C = RacingCarCameraController;
    // The angles that `Start` and `Update` work on are private; of them, the target alone can be
    // changed through this registration, by its setter.
    classes.Add<C, Component>("RacingCarCameraController")
        .Field<&C::rotationNode>("rotationNode")
        .Field<&C::rotationSpeed>("rotationSpeed")
        .Field<&C::startAngle>("startAngle")
        .Method<&C::SetTargetRotation>("SetTargetRotation", "angle");
}

void DeclarePinball(Classes& classes) {
    // Both pinball classes alias the same C++ type, `Delegate<SceneObject*, float>`, but each
    // alias is registered under its own class's name. A change to one signature has to be matched
    // in that class's handler, which passes the object and the index.
    classes.DelegateType("PinballGameCollision.FloatDelegate");
    classes.Add<PinballGameCollision, Component>("PinballGameCollision")
        .Field<&PinballGameCollision::idx>("idx")
        .Property<[](const PinballGameCollision& c) { return c.onBallCollision; },
                  [](PinballGameCollision& c, PinballGameCollision::FloatDelegate d) {
                      c.onBallCollision = d;
                  }>("onBallCollision");
    classes.DelegateType("PinballGameTrigger.FloatDelegate");
    classes.Add<PinballGameTrigger, Component>("PinballGameTrigger")
        .Field<&PinballGameTrigger::idx>("idx")
        .Property<[](const PinballGameTrigger& t) { return t.onBallEnter; },
                  [](PinballGameTrigger& t, PinballGameTrigger::FloatDelegate d) { t.onBallEnter = d; }>(
            "onBallEnter");
}

void DeclareDressing(Classes& classes) {
    // The order follows the enumerators and not the alphabet: Y is 1, X is 2 and Z is 3.
    // `Rotation` below stores this type in `axis`.
    classes.Enum<RotationAxis>(
        "RotationAxis",
        {{"All", RotationAxis::All}, {"Y", RotationAxis::Y}, {"X", RotationAxis::X}, {"Z", RotationAxis::Z}});
    classes.Add<RandomPosition, Component>("RandomPosition")
        .WithoutGlobal()
        .Stored<&RandomPosition::range>("range");
    classes.Add<LookAtConstraint, Component>("LookAtConstraint")
        .WithoutGlobal()
        .Stored<&LookAtConstraint::isActive>("isActive")
        .Stored<&LookAtConstraint::sources>("sources");
    classes.Add<Rotation, Component>("Rotation")
        .WithoutGlobal()
        .Stored<&Rotation::axis>("axis")
        .Stored<&Rotation::speedRot>("speedRot");
}

}  // namespace

void DeclareMinigameClasses(Classes& classes) {
    DeclareRacing(classes);
    DeclarePinball(classes);
    DeclareDressing(classes);
}

}  // namespace qel
