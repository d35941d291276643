/*
 * Tests how a brain picks, blends and overrides virtual cameras and passes the result on to a real
 * camera. The fixture's script leaves Lua globals behind, and the tests change them with Run, let
 * frames pass with Step and read the outcome as text with Eval. The shots stand at different x
 * positions, so the camera's x tells which one is live or how far a blend has come. Except for a
 * manual update, a change shows only after a step.
 */
#include "engine/cameras/virtual_camera.h"
#include "engine/reflect/lua_types.h"
#include "engine/world/scene_object.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::HasSubstr;

/// A stage that raises the shot by its height, scaled by the frame's time so that a zero-time update shows.
class Lift final : public CameraPipelineStage {
public:
    float Height = 0;

    void Apply(VirtualCamera&, CameraState& state, float deltaTime) override {
        // Height is added to the position as it arrives, so several of these on one shot add up.
        state.Position.y += deltaTime > 0 ? Height : 0;
    }
};

/// A brain on a real camera, and two shots: "wide" up high and "close" near the ground. Frames last 0.02 s.
class Brain : public testing::Test {
protected:
    // The final step lets the brain choose "wide", so each test begins with a live shot and with
    // that first activation already in the heard list. The x function rounds to three decimals to
    // keep comparisons as text stable.
    Brain() {
        Client.Run(R"(
            local output = SceneObject.New("output")
            camera = output:AddComponent(Camera)
            brain = output:AddComponent(VirtualCameraBrain)
            heard = {}
            brain.CameraCutEvent = function() heard[#heard + 1] = "cut" end
            brain.CameraActivatedEvent = function(live, old)
                heard[#heard + 1] = "live " .. live.Name .. " from " .. (old and old.Name or "none")
            end
            function shot(name, priority, x, y, z)
                local cam = SceneObject.New(name):AddComponent(VirtualCamera)
                cam.Priority = priority
                cam.Transform.Position = Vector3.New(x, y, z)
                return cam
            end
            wide = shot("wide", 10, 0, 20, 0)
            close = shot("close", 5, 10, 2, 0)
            function x() return string.format("%.3f", camera.Transform.Position.x) end)");
        Client.Step();
    }

    TestClient Client;
};

TEST_F(Brain, TheHighestPriorityGoesLiveWithACutFirstAndABlendAfter) {
    EXPECT_EQ(Client.Eval("brain.ActiveVirtualCamera.Name, x(), table.concat(heard, ', ')"),
              "wide, 0.000, live wide from none, cut");
    // A linear blend of one second from "wide" to "close", set by name; the default stays for the way back.
    Client.Run(R"(
        local settings = CameraBlendSettings.New()
        settings.CustomBlends = { { From = "wide", To = "close", Blend = { Style = CameraBlendStyle.Linear, Time = 1 } } }
        brain.CustomBlends = settings
        heard = {}
        close.Priority = 20)");
    // 25 frames of 0.02 s are 0.5 s of the one-second blend, so x lies midway between 0 and 10. No
    // cut is heard, because this change blends.
    Client.Step(25);  // half way
    EXPECT_EQ(Client.Eval("x(), brain.IsBlending, table.concat(heard, ', ')"),
              "5.000, true, live close from wide");
    // This makes 51 frames or 1.02 s in all, just past the end of the blend.
    Client.Step(26);
    EXPECT_EQ(Client.Eval("x(), brain.IsBlending"), "10.000, false");

    // Disabling the live one hands over to the next; equal priorities go to the one enabled last.
    Client.Run("brain.DefaultBlend = { Style = CameraBlendStyle.Cut, Time = 0 } heard = {} "
               "close.Enabled = false wide.Priority = 5 shot('third', 5, -4, 1, 0)");
    // The custom blend covers only "wide" to "close", so leaving "close" uses the default, now a
    // cut. "wide" and "third" tie at 5, and "third" wins as the newer one.
    Client.Step();
    EXPECT_EQ(Client.Eval("brain.ActiveVirtualCamera.Name, x(), table.concat(heard, ', ')"),
              "third, -4.000, live third from close, cut");
}

TEST_F(Brain, AnOverrideWinsOverPrioritiesAndAManualBrainMovesOnlyWhenAsked) {
    // An id of -1 asks for a new override, and the id returned is used to change or release it. A
    // weight of 0.25 puts x a quarter of the way from 0 to 10, at 2.5.
    Client.Run("id = brain:SetCameraOverride(-1, wide, close, 0.25)");
    Client.Step();
    EXPECT_EQ(Client.Eval("x()"), "2.500");
    EXPECT_EQ(Client.Eval("brain:SetCameraOverride(id, wide, close, 1) == id"), "true");
    Client.Step();
    EXPECT_EQ(Client.Eval("x()"), "10.000");
    Client.Run("brain:ReleaseCameraOverride(id)");
    // With the override gone the priorities count again, and "wide" at x = 0 has the higher one.
    Client.Step();
    EXPECT_EQ(Client.Eval("x()"), "0.000");

    Client.Run("brain.UpdateMethod = BrainUpdateMethod.ManualUpdate wide.Transform.Position = Vector3.New(3, "
               "20, 0)");
    // Frames alone must not move the camera now; the new position of "wide" shows only after the
    // explicit call, which needs no step.
    Client.Step(3);
    EXPECT_EQ(Client.Eval("x()"), "0.000");
    Client.Run("brain:ManualUpdate()");
    EXPECT_EQ(Client.Eval("x()"), "3.000");
}

TEST_F(Brain, TheLensFollowAndLookAtReachTheRealCamera) {
    // The offset cancels the target's z of 10, so following puts the camera at the origin, looking
    // along +z. A roll of 90 degrees then turns its up vector from +y to -x.
    Client.Run(R"(
        target = SceneObject.New("target").Transform
        target.Position = Vector3.New(0, 0, 10)
        wide.Follow, wide.LookAt, wide.FollowOffset = target, target, Vector3.New(0, 0, -10)
        wide.Lens = { FieldOfView = 30, OrthographicSize = 5, NearClipPlane = 2, FarClipPlane = 50, Dutch = 90,
                      LensShift = Vector2.New(0, 0), IsPhysicalCamera = false, SensorSize = Vector2.New(36, 24) })");
    Client.Step();
    EXPECT_EQ(Client.Eval("camera.FieldOfView, camera.NearClip, camera.FarClip, x()"), "30, 2, 50, 0.000");
    EXPECT_EQ(
        Client.Eval("string.format('%.2f %.2f', camera.Transform.Up.x, math.abs(camera.Transform.Up.y))"),
        "-1.00 0.00")
        << "a dutch angle of 90 rolls the camera onto its side";

    // With damping the camera trails its target, but a warp carries it along at once.
    Client.Run("wide.FollowDamping = 1 target.Position = Vector3.New(5, 0, 10)");
    // The target has moved 5 along x, but damping lets the camera cover less than 1 of it in a
    // single frame.
    Client.Step();
    const double trailing = std::stod(Client.Eval("x()"));
    EXPECT_GT(trailing, 0);
    EXPECT_LT(trailing, 1);
    Client.Run("target.Position = Vector3.New(105, 0, 10) wide:OnTargetObjectWarped(target, Vector3.New(100, "
               "0, 0))");
    // The warp of 100 is added to the camera's own place and the lag remains, so x ends between
    // 100 and 105. Without the warp call the camera would have to cover the distance by damping.
    Client.Step();
    EXPECT_GT(std::stod(Client.Eval("x()")), 100);
    EXPECT_LT(std::stod(Client.Eval("x()")), 105);
    Client.Run("wide:ForceCameraPosition(Vector3.New(-7, 1, 0), Quaternion.Euler(0, 0, 0))");
    // The forced place must still hold after a frame, although the followed target is far away.
    Client.Step();
    EXPECT_EQ(Client.Eval("x()"), "-7.000");
    EXPECT_THAT(Client.ErrorOf("wide.Lens = 3"), HasSubstr("LensSettings"));
}

TEST_F(Brain, ALensShiftAndAPhysicalSensorShapeTheProjection) {
    Client.Run(R"(plain = camera.ProjectionMatrix
                  local lens = wide.Lens
                  lens.LensShift, lens.IsPhysicalCamera, lens.SensorSize = Vector2.New(0.25, 0), true, Vector2.New(40, 10)
                  wide.Lens = lens)");
    Client.Step();
    // Clip space is two units wide, so a shift of 0.25 of the width moves m02 by 0.5. The aspect
    // comes from the sensor, 40 / 10 = 4, not from the window.
    EXPECT_EQ(Client.Eval("camera.ProjectionMatrix.m02 - plain.m02, camera.Aspect"), "0.5, 4");
    Client.Run("local lens = wide.Lens lens.LensShift, lens.IsPhysicalCamera = Vector2.New(0, 0), false "
               "wide.Lens = lens");
    // Both effects must be undone when the lens is plain again, with the aspect back at the ratio
    // of the pixel sizes.
    Client.Step();
    EXPECT_EQ(
        Client.Eval("camera.ProjectionMatrix.m02, camera.Aspect == camera.PixelWidth / camera.PixelHeight"),
        "0, true");
}

TEST_F(Brain, ItsEventsCallTheMethodsWiredToThem) {
    Client.Run(R"(
        calls = {}
        local record = function(name) return function() calls[#calls + 1] = name end end
        local events = camera.SceneObject:AddComponent(CameraBrainLuaEvent)
        events.luaTable = { cameraCut = record("cut"), cameraLateCut = record("late cut"),
                            cameraActivated = record("activated"), cameraUpdate = record("update") }
        local function wire(method) return { { Target = camera.SceneObject, Method = method } } end
        brain.CameraCutCalls = wire("CallLuaCameraCutFunc")
        brain.CameraActivatedCalls = wire("CallLuaCameraActivatedFunc")
        -- A name that no component answers is passed over.
        brain.CameraUpdatedCalls = { { Target = camera.SceneObject, Method = "Unwired" },
                                     wire("CallLuaCameraUpdateFunc")[1] }
        brain.DefaultBlend = { Style = CameraBlendStyle.Cut, Time = 0 }
        close.Priority = 20)");
    // Activation and cut come once, in the first frame, and the update comes in both. The
    // unanswered name ahead of the update call does not stop it, and "late cut" stays silent
    // because no wired method leads to it.
    Client.Step(2);
    EXPECT_EQ(Client.Eval("table.concat(calls, ', ')"), "activated, cut, update, update");
    Client.Run("calls = {} brain.CameraUpdatedCalls = {}");
    // Emptying one list stops its calls and leaves the others as they were; the live shot does not
    // change here, so nothing else is recorded.
    Client.Step();
    EXPECT_EQ(Client.Eval("#calls, #brain.CameraCutCalls, brain.CameraCutCalls[1].Method"),
              "0, 1, CallLuaCameraCutFunc");
}

TEST_F(Brain, PipelineStagesChangeTheStateOfTheirShotInOrder) {
    lua_getglobal(Lua::State(), "wide");
    VirtualCamera& wide = *Lua::Type<VirtualCamera*>::Get(Lua::State(), -1);
    lua_pop(Lua::State(), 1);
    wide.GetSceneObject().AddComponent<Lift>().Height = 1;
    wide.GetSceneObject().AddComponent<Lift>().Height = 2;
    // The shot stands at y = 20 and the two stages add 1 and 2, which gives 23.
    Client.Step();
    EXPECT_EQ(Client.Eval("#wide:GetPipelineComponents(), camera.Transform.Position.y"), "2, 23");
    Client.Run("wide:GetPipelineComponents()[1].Enabled = false");
    // Lua counts from 1, so the stage with height 1 is switched off. The result is 20 + 2 = 22 and
    // not 25, because each update starts from the shot's own position and earlier lifts do not
    // pile up.
    Client.Step();
    EXPECT_EQ(Client.Eval("camera.Transform.Position.y"), "22");
}

}  // namespace
}  // namespace qel::test
