/*
 * Builds small scenes through Lua scripts, steps them in frames of 0.02 s and checks wheel
 * torques, steering, velocities and callbacks. The Racing fixture leaves its objects in Lua
 * globals such as car, control and crate, which its tests then reach either by further scripts or
 * as native references. Results come back from Lua as comma-separated text, so an expectation
 * compares several values at once. State carries over from step to step within a test, so the
 * order of the calls matters.
 */
#include "engine/physics/collider.h"
#include "engine/reflect/lua_types.h"
#include "engine/world/scene_object.h"
#include "engine/world/transform.h"
#include "framework/scene/minigames/scene_dressing.h"
#include "framework/scene/minigames/wheel_controller.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::HasSubstr;

// Reads the value that was just pushed at index -1 and pops it again, so repeated calls leave the
// Lua stack balanced. The global must already hold an object of type T, because the pointer is
// dereferenced without a check.
template <class T>
T& Global(const char* name) {
    lua_getglobal(Lua::State(), name);
    T* value = Lua::Type<T*>::Get(Lua::State(), -1);
    lua_pop(Lua::State(), 1);
    return *value;
}

/// A car standing on a floor, with its controller, and a crate beside it; nothing moves until told to.
class Racing : public testing::Test {
protected:
    Racing() {
        // The floor is 1 high and centred at -0.5, so its top lies at height 0. The hubs sit at
        // the car's height of 0.8 with wheels of radius 0.4, which leaves the car room to settle.
        // The controller's field names are built from the hub names: "leftF" fills control.leftF
        // and, with its first letter raised, control.modelLeftF. Renaming a hub therefore breaks
        // both assignments.
        Client.Run(R"(
            local floor = SceneObject.New("floor")
            floor.Transform.Position = Vector3.New(0, -0.5, 0)
            floor:AddComponent(BoxCollider).Size = Vector3.New(200, 1, 200)
            car = SceneObject.New("car")
            car.Transform.Position = Vector3.New(0, 0.8, 0)
            car:AddComponent(BoxCollider).Size = Vector3.New(2, 0.5, 4)
            body = car:AddComponent(RigidBody)
            body.Mass = 100
            control = car:AddComponent(WheelController)
            control.carBody, control.angleSpeed, control.maxAngle = body, 60, 30
            control.motorTorqueValue, control.brakeTorqueValue = 100, 300
            control.halfBrakeFrame = 3
            for _, w in ipairs({ { "leftF", -1, 1.5 }, { "rightF", 1, 1.5 }, { "leftB", -1, -1.5 }, { "rightB", 1, -1.5 } }) do
                local hub = SceneObject.New(w[1])
                hub.Transform:SetParent(car.Transform)
                hub.Transform.LocalPosition = Vector3.New(w[2], 0, w[3])
                local wheel = hub:AddComponent(WheelCollider)
                wheel.Radius = 0.4
                control[w[1]] = wheel
                local model = SceneObject.New(w[1] .. " model")
                control["model" .. w[1]:sub(1, 1):upper() .. w[1]:sub(2)] = model.Transform
            end
            crate = SceneObject.New("crate")
            crate.Transform.Position = Vector3.New(5, 0.5, 0)
            crate:AddComponent(BoxCollider)
            crateBody = crate:AddComponent(RigidBody)
            crateBody.Mass = 50)");
        // One frame passes before a test body begins, so the tests start from components that have
        // already been stepped.
        Client.Step();
    }

    WheelController& Control() { return *Global<SceneObject>("car").GetComponent<WheelController>(); }

    // As a member it is built before the constructor body, which already needs it to run the scene
    // script.
    TestClient Client;
};

TEST_F(Racing, SteeringStopsAtItsLimitAndTurnsBackTwiceAsFastInReverse) {
    // The target of 40 lies beyond maxAngle, which is 30, so the limit and not the target must end
    // the turn.
    Client.Run("control:SetTargetAngle(40)");
    Client.Step(10);  // 60 degrees a second for 0.2 s
    EXPECT_NEAR(Control().SteerAngleNow(), 12, 0.01);
    // With the first 10 frames this makes 1 s, enough for 60 degrees at full speed, so a missing
    // limit would show as 40.
    Client.Step(40);
    EXPECT_EQ(Client.Eval("control.leftF.SteerAngle, control.rightF.SteerAngle"), "30, 30");
    // Reversing mirrors the steering target to the other side. From 30, 0.2 s at 120 degrees a
    // second takes off 24 and leaves 6.
    Client.Run("control:SetDriveBack(true, 30)");
    Client.Step(10);  // toward -30 at 120 degrees a second
    EXPECT_NEAR(Control().SteerAngleNow(), 30 - 24, 0.01);
    EXPECT_EQ(Client.Eval("control.leftB.MotorTorque"), "-200") << "reverse drives at twice the torque";
}

TEST_F(Racing, AReverseLastsItsFramesAndCannotBeCutShort) {
    // 30 frames × 0.0333 s: the 50th frame of 0.02 s leaves 0.999 - 1.0 < 0.
    Client.Run("control:SetDriveBack(true, 30)");
    // 49 frames are 0.98 s, so 0.019 s of the 0.999 s remain and the reverse is still running when
    // the next call tries to end it.
    Client.Step(49);
    EXPECT_EQ(Client.Eval("control.leftB.MotorTorque"), "-200");
    Client.Run("control:SetDriveBack(false, 0)");
    // This is the 50th frame, in which the time runs out. The wheel still shows the reverse torque
    // after it and falls to 0 one frame later, hence the second step below.
    Client.Step();
    EXPECT_EQ(Client.Eval("control.leftB.MotorTorque"), "-200") << "a second call changed nothing";
    Client.Step();
    EXPECT_EQ(Client.Eval("control.leftB.MotorTorque"), "0");
}

TEST_F(Racing, BrakesActOnTheRightWheels) {
    Client.Run("control:SetBrake(true)");
    Client.Step();
    EXPECT_EQ(Client.Eval("control.leftF.BrakeTorque, control.rightF.BrakeTorque, control.leftB.BrakeTorque"),
              "300, 300, 0")
        << "the brake alone holds the front wheels";
    // The full brake is released first, so the torque found on the back wheel can come from the
    // half brake alone. That wheel had none under the full brake.
    Client.Run("control:SetBrake(false) control:SetHalfBrake(true)");
    // Started with 3 frames, the half brake acts in 4.
    for (int frame = 0; frame < 4; ++frame) {
        Client.Step();
        EXPECT_EQ(Client.Eval("control.leftB.BrakeTorque, control.leftB.MotorTorque"), "300, 0") << frame;
        // Switching off after the second frame must leave the third and fourth braking, which the
        // remaining passes of the loop check.
        if (frame == 1) Client.Run("control:SetHalfBrake(false)");  // ignored while it runs
    }
    // The fifth frame is the first without the half brake, although the call that switched it off
    // came three frames earlier.
    Client.Step();
    EXPECT_EQ(Client.Eval("control.leftB.BrakeTorque"), "0");
}

TEST_F(Racing, AHitPushesTheCarAndTheOtherBodyApart) {
    // Simulation and gravity are off and both bodies are at rest, so the velocities read below
    // come from the impulses alone. The snap ratio of 0 leaves out the downward press until it is
    // tested further down.
    Client.Run(R"(
        Physics.AutoSimulation = false
        body.UseGravity, crateBody.UseGravity = false, false
        body.Velocity, crateBody.Velocity = Vector3.New(), Vector3.New()
        control.minCollisionForce, control.collisionRatio, control.collisionSnapRatio = 2, 1, 0
        control.collisionLayerMask = 1)");
    Collision collision;
    collision.collider = Global<SceneObject>("crate").GetComponent<Collider>();
    collision.contacts.push_back({Vector3(0), Vector3(1, 0, 0), 0});
    // The callbacks are called by hand through the listener interface, so no real contact has to
    // arise and the effect of a single call can be read directly.
    PhysicsListener& listener = Control();
    // An impulse changes velocity by itself divided by the mass: 2 / 100 gives 0.020 and -3 / 100
    // gives -0.030 for the car, while -2 / 50 gives -0.040 and 3 / 50 gives 0.060 for the crate.
    listener.OnCollisionEnter(collision);
    // Impulses of (2, -3, 0) and (-2, 3, 0) on masses of 100 and 50.
    EXPECT_EQ(Client.Eval("('%.3f %.3f %.3f'):format(body.Velocity.x, body.Velocity.y, body.Velocity.z)"),
              "0.020 -0.030 0.000");
    EXPECT_EQ(Client.Eval("('%.3f %.3f'):format(crateBody.Velocity.x, crateBody.Velocity.y)"),
              "-0.040 0.060");

    // On a layer outside the mask, nothing.
    Client.Run("body.Velocity = Vector3.New() crate.Layer = 4");
    listener.OnCollisionStay(collision);
    EXPECT_EQ(Client.Eval("body.Velocity:Length()"), "0");
    // Then the car is pressed down by its speed.
    Client.Run("crate.Layer = 0 control.collisionSnapRatio = 1 body.Velocity = Vector3.New()");
    listener.OnCollisionStay(collision);
    EXPECT_EQ(Client.Eval("('%.4f'):format(body.Velocity.y)"), "-0.0304");
    // Without its body, a counted contact fails.
    Client.Run("control.carBody = nil");
    EXPECT_THROW(listener.OnCollisionStay(collision), Failure);
}

TEST_F(Racing, TriggersCallTheCarsLuaTableByName) {
    Client.Run(R"(
        calls = {}
        control.luaTable = { name = "red car" }
        function control.luaTable:finish() calls[#calls + 1] = "finish " .. self.name end
        function control.luaTable:broken() error("the lap counter broke") end
        gate = SceneObject.New("gate")
        local box = gate:AddComponent(BoxCollider)
        box.IsTrigger = true)");
    // The gate holds the names of the functions and the car's controller holds the table they are
    // looked up in. Only the exit name is set here.
    auto& trigger = Global<SceneObject>("gate").AddComponent<RacingGameTriggerFunc>();
    trigger.exitFunc = "finish";
    Collider& gate = *Global<SceneObject>("gate").GetComponent<Collider>();
    PhysicsListener& listener = Control();
    listener.OnTriggerEnter(gate);
    EXPECT_EQ(Client.Eval("#calls"), "0") << "an empty enter function calls nothing";
    // The text "finish red car" also proves that the table is passed as self, because the function
    // reads the name from it.
    listener.OnTriggerExit(gate);
    EXPECT_EQ(Client.Eval("calls[1]"), "finish red car");

    // A name that the table lacks is skipped without an error, whereas a function that raises has
    // its error recorded and does not throw into the caller.
    Control().CallLuaFunction("missing");
    EXPECT_TRUE(Client.TakeErrors().empty());
    Control().CallLuaFunction("broken");
    EXPECT_THAT(Client.TakeErrors(), testing::Contains(HasSubstr("the lap counter broke")));
}

TEST_F(Racing, TheCarDrivesOnItsWheelsThroughAGateThatCallsLua) {
    // Here speed() projects the velocity on the car's forward direction, so it turns negative in
    // reverse, which a plain length could not show.
    Client.Run(R"(
        calls = {}
        control.luaTable = {}
        function control.luaTable:inGate() calls[#calls + 1] = "in" end
        function control.luaTable:outGate() calls[#calls + 1] = "out" end
        gate = SceneObject.New("gate")
        gate.Transform.Position = Vector3.New(0, 1, 6)
        local box = gate:AddComponent(BoxCollider)
        box.Size, box.IsTrigger = Vector3.New(8, 2, 0.5), true
        function speed() return body.Velocity:Dot(car.Transform.Forward) end)");
    auto& trigger = Global<SceneObject>("gate").AddComponent<RacingGameTriggerFunc>();
    trigger.enterFunc = "inGate";
    trigger.exitFunc = "outGate";
    Client.Step(50);  // onto its springs
    Client.Run("control:SetVerticalAxis(1)");
    // The gate spans z from 5.75 to 6.25 and the car's box reaches 2 ahead and behind, so the car
    // enters with its centre near 3.75 and has left near 8.25.
    ASSERT_TRUE(Client.StepUntil("#calls >= 2"));
    EXPECT_EQ(Client.Eval("calls[1], calls[2], #calls"), "in, out, 2");
    EXPECT_EQ(Client.Eval("speed() > 2, math.abs(car.Transform.Position.x) < 0.2"), "true, true");

    // The sideways position is kept first, because the straight run may already have drifted by up
    // to 0.2.
    Client.Run("x = car.Transform.Position.x control:SetTargetAngle(30)");
    Client.Step(50);
    EXPECT_EQ(Client.Eval("car.Transform.Position.x > x + 0.5"), "true") << "it turns right";
    // Steering and drive go back to 0 before the brake, so that the motor does not work against it
    // during the 3 s that follow.
    Client.Run("control:SetTargetAngle(0) control:SetVerticalAxis(0) control:SetBrake(true)");
    Client.Step(150);
    EXPECT_EQ(Client.Eval("body.Velocity:Length() < 0.3"), "true") << "the front brakes stop it";
    // 60 frames count as about 2 s, so the reverse is still running when the speed is read after 1
    // s.
    Client.Run("control:SetBrake(false) control:SetDriveBack(true, 60)");
    Client.Step(50);
    EXPECT_EQ(Client.Eval("speed() < -1"), "true") << "it reverses";
}

TEST_F(Racing, TheCameraTurnsTheLongWayAndStopsNearItsTarget) {
    Client.Run(R"(
        local node = SceneObject.New("node")
        camera = SceneObject.New("camera"):AddComponent(RacingCarCameraController)
        camera.rotationNode, camera.rotationSpeed, camera.startAngle = node.Transform, 100, 10
        nodeTransform = node.Transform)");
    Client.Step();
    // From the start angle of 10 the short way to 350 is 20 degrees down through 0. Going up
    // instead, 0.2 s at 100 degrees a second reaches 30.
    Client.Run("camera:SetTargetRotation(350)");
    Client.Step(10);  // 100 degrees a second
    EXPECT_EQ(Client.Eval("('%.1f'):format(nodeTransform.LocalEulerAngles.y)"), "30.0")
        << "it goes up, not down";
    // One frame turns 2 degrees, far more than the 0.05 left, so a full step would carry the node
    // past its target.
    Client.Run("camera:SetTargetRotation(30.05)");
    Client.Step(5);
    EXPECT_EQ(Client.Eval("('%.1f'):format(nodeTransform.LocalEulerAngles.y)"), "30.0")
        << "within 0.1 it does not snap";

    // A camera without its node reports an error when it is stepped, and the error is collected by
    // the client instead of ending the step.
    Client.Run("SceneObject.New('lost'):AddComponent(RacingCarCameraController)");
    Client.Step();
    EXPECT_THAT(Client.TakeErrors(), testing::Contains(HasSubstr("the racing camera has no node to turn")));
}

TEST_F(Racing, SceneDressingPlacesTurnsAndSpins) {
    SceneObject& crate = Global<SceneObject>("crate");
    auto& still = crate.AddComponent<LookAtConstraint>();
    still.isActive = false;
    still.sources.emplace_back(&Global<SceneObject>("car").GetTransform());
    Client.Step();
    EXPECT_GT(crate.GetTransform().Forward().z, 0.99) << "inactive, it leaves the turn alone";
    still.isActive = true;
    Client.Step();
    // The car lies toward -x of the crate.
    EXPECT_NEAR(crate.GetTransform().Forward().x, -1, 0.05);

    SceneObject& spot = SceneObject::Create("spot");
    // All three coordinates start away from 0, so the check shows that each of them was set.
    spot.GetTransform().SetLocalPosition({4, 7, 4});
    spot.AddComponent<RandomPosition>();
    Client.Step();
    EXPECT_EQ(spot.GetTransform().LocalPosition(), Vector3(0))
        << "a range of 0 is the parent's centre, at height 0";
    auto& spinner = spot.AddComponent<Rotation>();
    spinner.axis = RotationAxis::Y;
    spinner.speedRot = 90;
    // 50 frames are 1 s, which at 90 degrees a second makes a quarter turn.
    Client.Step(50);
    EXPECT_NEAR(spot.GetTransform().EulerAngles().y, 90, 0.5);
}

TEST(Pinball, TellsLuaWhatHitItWithItsIndex) {
    TestClient client;
    // The ball falls from height 5 through the trigger at 3 and then onto the box, whose top is at
    // 0.5, so the trigger is heard first. Both callbacks receive the ball, the other object,
    // together with the index of the component that was hit.
    client.Run(R"(
        local floor = SceneObject.New("flipper")
        floor:AddComponent(BoxCollider).Size = Vector3.New(10, 1, 10)
        local hit = floor:AddComponent(PinballGameCollision)
        hit.idx = 7
        heard = {}
        hit.onBallCollision = function(go, index) heard[#heard + 1] = go.Name .. " " .. index end
        local hole = SceneObject.New("hole")
        hole.Transform.Position = Vector3.New(0, 3, 0)
        local box = hole:AddComponent(BoxCollider)
        box.IsTrigger = true
        local trigger = hole:AddComponent(PinballGameTrigger)
        trigger.idx = 2
        trigger.onBallEnter = function(go, index) heard[#heard + 1] = "in " .. go.Name .. " " .. index end
        local ball = SceneObject.New("ball")
        ball.Transform.Position = Vector3.New(0, 5, 0)
        ball:AddComponent(SphereCollider).Radius = 0.3
        ball:AddComponent(RigidBody))");
    // The result of the wait is not needed: if fewer than two calls arrive, the comparison below
    // fails.
    client.StepUntil("#heard >= 2");
    EXPECT_EQ(client.Eval("heard[1], heard[2]"), "in ball 2, ball 7");
}

}  // namespace
}  // namespace qel::test
