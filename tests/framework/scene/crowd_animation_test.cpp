/*
 * Steps groups of animated characters and checks, through Lua, what they play and when. The first
 * test loads a soldier from real asset files and follows requests made before loading, completion
 * callbacks and callbacks that misbehave. The other two share the Walk script and watch members
 * with the same clip key join, leave and rejoin one group whose phase the first member sets.
 * TestClient advances 0.02 s a step, while Stage also draws, which the visibility test needs.
 */
#include "support/stage.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

// PlayAnim and speed are set while the soldier is still loading, so isPlaying is false at first
// and the component has to keep both until the load ends.
TEST(SkinningAnimation, AppliesWhatWasAskedBeforeItsCharacterLoaded) {
    const std::string folder = "examples/siege/assets/Soldiers/soldier_001/";
    TestClient client(
        {.Files = {{"assets/Soldiers/soldier_001/soldier_001.gltf", SourceFile(folder + "soldier_001.gltf")},
                   {"assets/Soldiers/soldier_001/soldier_001_red.bonetex",
                    SourceFile(folder + "soldier_001_red.bonetex")}}});
    // The name passed to Init leads to two of the mounted files: the model soldier_001.gltf and
    // the baked soldier_001_red.bonetex. Nothing is mounted for "Soldiers/nobody".
    client.Run(R"(
        finished = {}
        local function unit(name)
            local made = SceneObject.New(name):AddComponent(SkinningAnimation)
            made.animNotifyStr = function(clip) finished[#finished + 1] = name .. " " .. clip end
            made:Init("Soldiers/soldier_001/soldier_001_red", "")
            return made
        end
        idle = unit("idle")
        striker = unit("striker")
        striker:PlayAnim("attack", ESAWrapMode.ONCE, false)
        striker.speed = 2
        waiting = striker.isPlaying
        missing = SceneObject.New("missing"):AddComponent(SkinningAnimation)
        missing:Init("Soldiers/nobody", "")
    )");
    EXPECT_EQ(client.Eval("waiting"), "false");
    // Loading takes no fixed number of frames, so the count of steps below starts only once both
    // soldiers play. The 30 steps are 0.6 s, just past the 0.5 s the attack needs.
    client.StepUntil("idle.isPlaying and striker.isPlaying");
    // At twice the speed, the one-second attack is over in half a second; the idle loop never finishes.
    client.Step(30);
    EXPECT_EQ(client.Eval("table.concat(finished, ', '), striker.isPlaying, idle.isPlaying"),
              "striker attack, false, true");
    // The 40 steps are 0.8 s. The single new entry shows that DEFAULT lets "die" end and notify
    // once instead of looping.
    client.Run("striker:PlayAnim('die', ESAWrapMode.DEFAULT, false)");
    client.Step(40);
    EXPECT_EQ(client.Eval("table.concat(finished, ', ')"), "striker attack, striker die");
    EXPECT_EQ(client.Eval("missing.isPlaying"), "false");

    // A callback may raise, or destroy its own soldier at once; the others play on.
    client.Run(R"(
        striker.animNotifyStr = function() error("no more") end
        striker:PlayAnim('attack', ESAWrapMode.ONCE, false)
        idle.animNotifyStr = function() Object.DestroyNow(idle.SceneObject) end
        idle:PlayAnim('attack', ESAWrapMode.ONCE, false)
    )");
    // The 80 steps are 1.6 s, enough for a one-second attack even at normal speed, so both
    // callbacks have run by now.
    client.Step(80);
    const auto errors = client.TakeErrors();
    // Only the raised text is counted, so other reports in the list do not matter. One match means
    // a notification that raised is not sent again.
    EXPECT_EQ(std::ranges::count_if(errors, [](const std::string& e) { return e.find("no more") != e.npos; }),
              1);
    EXPECT_EQ(client.Eval("Object.IsAlive(idle), striker.isPlaying"), "false, false");
    // The striker still accepts a new clip after its callback raised.
    client.Run("striker:PlayAnim('victory', ESAWrapMode.LOOP, false)");
    client.Step(2);
    EXPECT_EQ(client.Eval("striker.isPlaying"), "true");
}

/// A looping clip that walks one unit a second along x.
constexpr char Walk[] = R"(
    walk = AnimationClip.New()
    walk.Name = "walk"
    walk.wrapMode = WrapMode.Loop
    walk:SetCurve("", "localPosition.x", AnimationCurve.Linear(0, 0, 2, 2)))";

TEST(SyncAnimation, MembersTakeTheFirstOnesPhaseOnceEach) {
    TestClient client;
    client.Run(Walk);
    // The objects stay inactive during setup, so each clip time is in place before its member
    // joins. The members start at 0.5, 1.0 and 1.5 s of a two-second clip, which are phases 0.25,
    // 0.5 and 0.75.
    client.Run(R"(
        members, objects = {}, {}
        for i = 1, 3 do
            local object = SceneObject.New("member" .. i)
            objects[i] = object
            object:SetActive(false)
            local anim = object:AddComponent(Animation)
            anim.clip = walk
            anim:AddClip(walk, "walk")
            members[i] = object:AddComponent(SyncAnimation)
            anim:Play("walk")
            anim:GetState("walk").time = i * 0.5
        end
        lonely = SceneObject.New("lonely")
        lonely:AddComponent(Animation)
        lonely:AddComponent(SyncAnimation)
        SceneObject.New("keyless"):AddComponent(SyncAnimation)
        objects[1]:SetActive(true)
    )");
    // Two steps add 0.04 s to the first member's 0.5 s, and 0.54 / 2 gives the 0.27 below.
    client.Step(2);
    // Alone in its group, the first keeps its own time.
    EXPECT_EQ(client.Eval("string.format('%.2f', members[1].state.normalizedTime)"), "0.27");
    client.Run("objects[2]:SetActive(true); objects[3]:SetActive(true)");
    client.Step(1);
    // An Animation without a clip gives the key "error", so "lonely" stays out of the walk group.
    EXPECT_EQ(
        client.Eval("#SyncAnimation.GetList('walk'), members[1].key, lonely:GetComponent(SyncAnimation).key"),
        "3, walk, error");
    // The phase is read rather than written as a constant, since only agreement matters here. Left
    // alone, the members would stay a quarter and a half of a cycle ahead of the first.
    const std::string first = client.Eval("string.format('%.3f', members[1].state.normalizedTime)");
    EXPECT_EQ(client.Eval("string.format('%.3f', members[2].state.normalizedTime)"), first);
    EXPECT_EQ(client.Eval("string.format('%.3f', members[3].state.normalizedTime)"), first);
    const auto errors = client.TakeErrors();
    EXPECT_EQ(std::ranges::count_if(errors,
                                    [](const std::string& e) { return e.find("mKey is null:  ") != e.npos; }),
              1);
}

TEST(SyncAnimation, AMemberOutOfSightLeavesItsGroupUntilItIsSeenAgain) {
    Stage stage;
    stage.Run(Walk);
    stage.Run(R"(
        members = {}
        for i = 1, 2 do
            local object = shape("Cube", unlit(1, 1, 1), V(0, 0, 0)).SceneObject
            local anim = object:AddComponent(Animation)
            anim.clip = walk
            anim:AddClip(walk, "walk")
            members[i] = object:AddComponent(SyncAnimation)
            anim:Play("walk")
        end
        function count() return #SyncAnimation.GetList("walk") end)");
    stage.Draw();
    stage.Draw();
    EXPECT_EQ(stage.Eval("count()"), "2");
    // The walk curve drives only localPosition.x, so it does not overwrite the height set here.
    // One more frame is drawn before the group is read.
    stage.Draw("members[2].Transform.Position = V(0, 50, 0)");
    stage.Draw();
    EXPECT_EQ(stage.Eval("count(), SyncAnimation.GetList('walk')[1] == members[1]"), "1, true");
    stage.Draw("members[2].Transform.Position = V(0, 0, 0)");
    stage.Draw();
    EXPECT_EQ(stage.Eval("count()"), "2");
}

}  // namespace
}  // namespace qel::test
