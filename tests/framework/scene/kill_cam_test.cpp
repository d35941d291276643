/*
 * Plays a four-section kill-cam shot from asset text and checks its cameras, bullet, animators and
 * failures. The KillCam fixture loads the shot, records in Lua which camera goes live, and hands
 * each test the native KillCamSequence. Tests start it from C++ with Excute, from a clip's event
 * or from a call wired to the camera brain, then step 0.02 s frames and read the scene back
 * through Lua. Failures reach a C++ caller as exceptions, and otherwise land in the client's error
 * list.
 */
#include "engine/animation/animator.h"
#include "engine/cameras/virtual_camera.h"
#include "engine/reflect/lua_types.h"
#include "engine/world/scene_object.h"
#include "framework/scene/cameras/kill_cam.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::HasSubstr;

/// A shot as scene content lays it out: the muzzle 40 units before the target, four sections with a camera
/// each (the second with slow motion, the third the kill), the shooter's own camera, and a clip "fire" whose
/// event starts the shot.
GameFiles Shot() {
    // Inserted four times through {0}, which makes shot.object a format string and is why its own
    // braces are doubled. The two assets before it are not formatted and keep single braces. The
    // cameras start inactive, so the player's is the only live one before the shot.
    const char* camera = R"({"Name": "Cam", "Active": false, "Components": [{"Class": "VirtualCamera"}]})";
    // Paths such as "/Aim" start at the shot's own root. The sections give no SectionLength, so
    // the component's defaults apply. The transition to "dead" has zero duration, so the state
    // changes without a blend, and the "fire" event at 0.1 s lies inside a clip of 0.5 s.
    return {
        {"assets/people.asset", R"({"Class": "AnimatorController",
            "parameters": [{"name": "equip_type", "type": "Float"}, {"name": "dead_front", "type": "Float"},
                           {"name": "is_dead", "type": "Trigger"}],
            "layers": [{"name": "base", "states": [{"name": "idle"}, {"name": "dead"}],
                        "anyStateTransitions": [{"destination": "dead", "duration": 0, "canTransitionToSelf": false,
                                                 "conditions": [{"mode": "If", "parameter": "is_dead"}]}]}]})"},
        {"assets/fire.asset", R"({"Class": "AnimationClip",
            "curves": [{"path": "Clock", "property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0}]}],
            "events": [{"time": 0.1, "functionName": "Excute"}]})"},
        {"assets/shot.object", fmt::format(R"({{
            "Components": [{{"Class": "Animation", "clips": ["fire.asset"], "playAutomatically": false}},
                           {{"Class": "KillCamSequence",
                "FpsGameBullet": "/Aim", "StartPoint": "/Start", "EndPoint": "/End", "MuzzlePoint": "/Muzzle",
                "PlayerAnimator": "/Shooter", "PlayerWeaponAnimator": "/Weapon", "NpcAnimator": "/Target",
                "PlayerCamera": "/PlayerCam", "Bullet": "/Aim/Bullet", "MuzzleFire": "/Flash",
                "SectionList": [
                    {{"SectionNode": "/S1", "SectionCamera": "/S1/Cam", "CameraStartPos": [0, 1, -3]}},
                    {{"SectionNode": "/S2", "SectionCamera": "/S2/Cam", "HaveSlowMotion": true}},
                    {{"SectionNode": "/S3", "SectionCamera": "/S3/Cam", "IsKillScetion": true}},
                    {{"SectionNode": "/S4", "SectionCamera": "/S4/Cam"}}]}}],
            "Children": [
                {{"Name": "Clock"}},
                {{"Name": "Start", "Transform": {{"LocalPosition": [0, 1, -1]}}}},
                {{"Name": "Muzzle", "Transform": {{"LocalPosition": [0, 1, 0]}}}},
                {{"Name": "End", "Transform": {{"LocalPosition": [0, 1, 40]}}}},
                {{"Name": "Aim", "Children": [{{"Name": "Bullet", "Active": false}}]}},
                {{"Name": "Flash", "Active": false}},
                {{"Name": "Shooter", "Components": [{{"Class": "Animator", "runtimeAnimatorController": "people.asset"}}]}},
                {{"Name": "Weapon", "Components": [{{"Class": "Animator", "runtimeAnimatorController": "people.asset"}}]}},
                {{"Name": "Target", "Components": [{{"Class": "Animator", "runtimeAnimatorController": "people.asset"}}]}},
                {{"Name": "PlayerCam", "Components": [{{"Class": "VirtualCamera"}}]}},
                {{"Name": "S1", "Children": [{0}]}}, {{"Name": "S2", "Children": [{0}]}},
                {{"Name": "S3", "Children": [{0}]}}, {{"Name": "S4", "Children": [{0}]}}]}})",
                                           camera)},
    };
}

// Loads a fresh shot for each test. A gtest constructor cannot use ASSERT macros, so each test
// checks Sequence for null before using it.
class KillCam : public testing::Test {
protected:
    // The brain cuts instead of blending, so a camera change is not spread over time. The
    // activation handler records the name of the camera's parent: "S1" for S1/Cam, and "shot" for
    // PlayerCam, which sits directly under the root.
    KillCam() {
        Client.Run(R"(
            shot = ResCache.AddSceneObject(SceneObject.New("stage"), "shot")
            local output = SceneObject.New("output")
            output:AddComponent(Camera)
            brain = output:AddComponent(VirtualCameraBrain)
            brain.DefaultBlend = { Style = CameraBlendStyle.Cut, Time = 0 }
            live = {}
            brain.CameraActivatedEvent = function(cam) live[#live + 1] = cam and cam.Transform.Parent.Name or "none" end
            function find(path) return shot.Transform:Find(path) end
            function bullet() return string.format("%.2f", find("Aim/Bullet").Position.z) end
            function active(path) return tostring(find(path).SceneObject.IsActiveSelf) end)");
        Client.Step();
        // The global is pushed, read as a native pointer and popped again, which leaves the Lua
        // stack as it was.
        lua_getglobal(Lua::State(), "shot");
        Sequence = Lua::Type<SceneObject*>::Get(Lua::State(), -1)->GetComponent<KillCamSequence>();
        lua_pop(Lua::State(), 1);
    }

    TestClient Client{{.Files = Shot()}};
    // Borrowed: the component belongs to the scene object "shot", so the pointer is good only
    // while that object lives.
    KillCamSequence* Sequence = nullptr;
};

TEST_F(KillCam, RunsThroughItsFourCamerasAndHandsBackToThePlayer) {
    ASSERT_NE(Sequence, nullptr);
    // The asset gives equip_type no value, so the 3 was set by the component before the shot was
    // started.
    EXPECT_EQ(Client.Eval("shot.Transform:Find('Shooter'):GetComponent(Animator):GetFloat('equip_type')"),
              "3");
    Sequence->Excute();
    EXPECT_FLOAT_EQ(Sequence->SectionList[1].SectionLength, 30) << "40 units less the two sections of 5";
    // The bullet starts at the muzzle, z = 0, and not at Start, which lies at z = -1.
    EXPECT_EQ(Client.Eval("active('PlayerCam'), active('Flash'), active('S1/Cam'), bullet()"),
              "false, true, true, 0.00");
    // CameraStartPos is taken as a local position, relative to the section's node.
    EXPECT_EQ(Client.Eval("find('S1/Cam').LocalPosition == Vector3.New(0, 1, -3)"), "true");

    Client.Step(50);  // one second into the first section, at 5 / 1.5 units a second
    EXPECT_EQ(Client.Eval("bullet()"), "3.33");
    Client.Step(32);  // into the second: 15 short of the end, then 20 units a second; slowing after 0.1 s
    // The section covers 30 units in 1.5 s, so 20 a second. 82 steps are 1.64 s, which is 0.14 s
    // into it: 25 + 2.8 = 27.8. A single frame at that speed is 0.4 units, so the tolerance lets
    // the section change fall one frame either way.
    EXPECT_NEAR(std::stod(Client.Eval("bullet()")), 25 + 20 * (82 * 0.02 - 1.5), 0.45);
    EXPECT_EQ(
        Client.Eval("string.format('%.2f', shot.Transform:Find('Target'):GetComponent(Animator).speed)"),
        "0.10");
    // 155 steps in all are 3.1 s, just past the two sections of 1.5 s. The bullet is hidden for
    // the kill, and the is_dead trigger takes the target to "dead".
    Client.Step(73);  // the kill
    EXPECT_EQ(Client.Eval("active('Aim/Bullet'), active('S2/Cam'), active('S3/Cam')"), "false, false, true");
    EXPECT_EQ(Client.Eval(
                  "shot.Transform:Find('Target'):GetComponent(Animator):GetCurrentAnimatorStateInfo(0).name"),
              "dead");
    // 4.6 s in all: the fourth section has begun at 4.5 s and shows the bullet again.
    Client.Step(75);
    EXPECT_EQ(Client.Eval("active('Aim/Bullet'), active('S4/Cam')"), "true, true");
    // 6.2 s in all, past the end of the fourth section at 6 s.
    Client.Step(80);
    EXPECT_FALSE(Sequence->m_excuting);
    EXPECT_EQ(Client.Eval("active('PlayerCam'), active('Flash'), active('S4/Cam'), table.concat(live, ' ')"),
              "true, false, false, shot S1 S2 S3 S4 shot");
}

// With Start, Muzzle and End in one place there is no direction to normalize. The shot falls back
// to +z and a distance of 1, which leaves the second section 1 - 5 - 5 = -9 units long.
TEST_F(KillCam, AMuzzleOnTheTargetShootsAlongZAndASectionWithoutACameraSwitchesNone) {
    ASSERT_NE(Sequence, nullptr);
    Sequence->SectionList[1].SectionCamera = nullptr;
    for (const char* point : {"Start", "Muzzle"})
        Client.Run(fmt::format("find('{}').Position = find('End').Position", point));
    // Gives the sections known lengths. Excute then replaces the second one with what the distance
    // leaves over.
    for (KillCamSection& section : Sequence->SectionList) section.SectionLength = 5;
    Sequence->Excute();
    EXPECT_EQ(Sequence->m_direction, Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(Sequence->SectionList[1].SectionLength, -9) << "1 less the two sections of 5";
    // The expected value is the identity rotation, written with w first.
    const Quaternion turn = Sequence->PlayerAnimator->GetTransform().LocalRotation();
    EXPECT_EQ(turn, Quaternion(1, 0, 0, 0)) << "with nowhere to look, the shooter does not turn";
    Client.Step(80);  // into the second section, whose bullet flies backwards at 9 / 1.5 units a second
    EXPECT_FLOAT_EQ(Sequence->m_bulletSpeed, -6);
    // Entering the second section turned S1's camera off, and with no camera of its own nothing
    // was turned on. The player's camera stays off until the shot ends.
    EXPECT_EQ(Client.Eval("active('S1/Cam'), active('S2/Cam'), active('S3/Cam'), active('PlayerCam')"),
              "false, false, false, false");
}

TEST_F(KillCam, AShotThatCannotStartSaysWhyAndStaysIdle) {
    ASSERT_NE(Sequence, nullptr);
    Sequence->SectionList.pop_back();
    EXPECT_THAT([&] { Sequence->Excute(); },
                testing::ThrowsMessage<std::exception>(HasSubstr("3 sections and needs 4")));
    EXPECT_FALSE(Sequence->m_excuting);

    // A missing anchor is found before the shot changes anything.
    Sequence->SectionList.emplace_back();
    // The added section has no node yet. It is the last of four, so the message numbers sections
    // from 1.
    EXPECT_THAT([&] { Sequence->Excute(); },
                testing::ThrowsMessage<std::exception>(HasSubstr("SectionNode of section 4")));
    EXPECT_FALSE(Sequence->m_excuting);
    EXPECT_EQ(Client.Eval("active('PlayerCam'), active('Flash')"), "true, false");

    Client.Run("Object.DestroyNow(find('Target').SceneObject)");
    // Section 4 gets a valid node, so that the check gets as far as the destroyed animator. Its
    // camera is still null, which is allowed.
    Sequence->SectionList.back().SectionNode = Sequence->SectionList[0].SectionNode;
    EXPECT_THAT([&] { Sequence->Excute(); },
                testing::ThrowsMessage<std::exception>(HasSubstr("'NpcAnimator' is not set")));
    EXPECT_FALSE(Sequence->m_excuting);
    // A few frames confirm that the failed start left nothing behind to begin later.
    Client.Step(5);
    EXPECT_EQ(Client.Eval("active('PlayerCam')"), "true");
}

TEST_F(KillCam, ABulletDestroyedInFlightIsReportedOnceAndTheShotStops) {
    ASSERT_NE(Sequence, nullptr);
    Sequence->Excute();
    Client.Step(5);
    Client.Run("Object.DestroyNow(find('Aim/Bullet').SceneObject)");
    // Several frames pass after the bullet is gone, yet only one error appears, because the first
    // failure ends the shot.
    Client.Step(5);
    EXPECT_FALSE(Sequence->m_excuting);
    const auto errors = Client.TakeErrors();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_THAT(testing::PrintToString(errors), HasSubstr("'Bullet' is not set"));
}

TEST_F(KillCam, AnAnimationEventOrAWiredCallStartsTheShotAndItsFailureGoesToTheErrorHook) {
    ASSERT_NE(Sequence, nullptr);
    // The clip is stopped before it is played, so each later call to fire starts from time 0 and
    // reaches the event again.
    Client.Run(
        "function fire() local clip = shot:GetComponent(Animation) clip:Stop() clip:Play('fire') end fire()");
    // Four steps are 0.08 s, short of the event at 0.1 s; two more make 0.12 s and pass it.
    Client.Step(4);
    EXPECT_FALSE(Sequence->m_excuting) << "the event lies 0.1 s into the clip";
    Client.Step(2);
    EXPECT_TRUE(Sequence->m_excuting);
    EXPECT_EQ(Client.Eval("active('PlayerCam'), active('S1/Cam')"), "false, true");

    Sequence->EndKillCam();
    // The call is wired for one frame and then removed, so that later brain updates do not call
    // Excute again.
    Client.Run("brain.CameraUpdatedCalls = { { Target = shot, Method = 'Excute' } }");
    Client.Step();
    Client.Run("brain.CameraUpdatedCalls = {}");
    EXPECT_TRUE(Sequence->m_excuting);
    // One frame in, the shot is still in its first section, which m_section gives as 1.
    EXPECT_EQ(Sequence->m_section, 1);

    // A shot that cannot start is reported as a script's error would be, and the frames go on.
    Sequence->EndKillCam();
    Sequence->SectionList.pop_back();
    Client.Run("fire()");
    Client.Step(6);
    EXPECT_FALSE(Sequence->m_excuting);
    EXPECT_THAT(Client.TakeErrors(), testing::ElementsAre(HasSubstr(
                                         "KillCamSequence.Excute: the kill-cam 'shot' cannot play: it has 3 "
                                         "sections and needs 4")));

    // A method that scripts give the name comes first.
    Client.Run("function Component:Excute() heard = self.Name end fire()");
    // The sequence still has three sections, so the native Excute would have reported an error.
    // The empty list below shows that only the script's function ran.
    Client.Step(6);
    EXPECT_EQ(Client.Eval("heard"), "shot");
    EXPECT_TRUE(Client.TakeErrors().empty());
}

// Tries four ways in from a script: a direct call, SendMessage, MethodHandle.Find and Invoke.
// SendMessage admits that the method exists, while the others answer as if there were none.
TEST_F(KillCam, AScriptHoldingTheSequenceCannotStartIt) {
    ASSERT_NE(Sequence, nullptr);
    Client.Run("sequence = shot:GetComponent('KillCamSequence')");
    EXPECT_THAT(Client.ErrorOf("sequence:Excute()"), HasSubstr("KillCamSequence has no member 'Excute'"));
    EXPECT_THAT(Client.ErrorOf("shot:SendMessage('Excute')"), HasSubstr("has a method 'Excute'"));
    EXPECT_EQ(Client.Eval("MethodHandle.Find('KillCamSequence', 'Excute')"), "nil");
    EXPECT_THAT(Client.ErrorOf("sequence:Invoke('Excute', 0)"), HasSubstr("has no method 'Excute'"));
    EXPECT_FALSE(Sequence->m_excuting);
}

}  // namespace
}  // namespace qel::test
