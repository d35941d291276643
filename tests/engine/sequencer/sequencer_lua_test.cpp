/*
 * Builds timelines and playable graphs from Lua and checks that playing them moves and shows scene
 * objects. A director plays a timeline whose tracks are bound to objects, and the tests step the
 * client until the director's time has passed a chosen moment, then read positions and flags.
 * Since a step may overshoot that moment, positions inside a clip are computed from the time
 * actually reached. The last test works without a director and advances a graph by hand.
 */
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

// An object "walker" moved by an animation track (x from 0 to 10 over 1 s, from 0.5 s on) and a flag
// object shown by a control clip from 0.2 to 0.4 s, both played by a director on "stage".
constexpr char Stage[] = R"(
    walker = SceneObject.New("walker")
    walker:AddComponent(Animation)
    flag = SceneObject.New("flag")
    flag:SetActive(false)
    local walk = AnimationClip.New()
    walk.Name = "walk"
    walk:SetCurve("", "localPosition.x", AnimationCurve.Linear(0, 0, 1, 10))
    timeline = TimelineAsset.New()
    moves = timeline:CreateAnimationTrack("moves")
    local clip = AnimationPlayableAsset.New()
    clip.clip = walk
    moves:CreateClip(clip, 0.5, 1, "walk")
    local shows = timeline:CreateControlTrack("shows")
    local show = ControlPlayableAsset.New()
    show.sourceSceneObject = { exposedName = "flagRef" }
    shows:CreateClip(show, 0.2, 0.2, "show")
    director = SceneObject.New("stage"):AddComponent(PlayableDirector)
    director.playableAsset = timeline
    director:SetGenericBinding(moves, walker:GetComponent(Animation))
    director:SetReferenceValue("flagRef", flag)
    function x() return string.format("%.2f", walker.Transform.LocalPosition.x) end
)";

TEST(SequencerLua, ADirectorDrivesAnimationAndControlClips) {
    TestClient client;
    client.Run(Stage);
    // The duration is the end of the last clip, 0.5 + 1 s. The director has not begun to play
    // before the first step.
    EXPECT_EQ(client.Eval("director.duration, director.state == PlayState.Paused"), "1.5, true");
    client.Step(1);  // Played on its own at the start.
    EXPECT_EQ(
        client.Eval("director.state == PlayState.Playing, #timeline.outputs, timeline.outputs[1].streamName"),
        "true, 2, moves");
    // Inside the control clip, which runs from 0.2 to 0.4 s, but before the walk starts at 0.5 s:
    // the flag shows and the walker has not moved.
    client.StepUntil("director.time >= 0.25");
    EXPECT_EQ(client.Eval("flag.IsActiveSelf, x()"), "true, 0.00");
    client.StepUntil("director.time >= 1.0");
    // The curve rises by 10 a second from 0.5 s on, so a time of exactly 1.0 gives x = 5.00. The
    // control clip is over and the flag is hidden again.
    EXPECT_EQ(client.Eval("flag.IsActiveSelf, x() == string.format('%.2f', (director.time - 0.5) * 10)"),
              "false, true");
    // The graph is gone once the timeline has ended. The walker keeps the last pose of its clip, x
    // = 10, instead of going back to the start.
    client.StepUntil("director.playableGraph == nil");
    EXPECT_EQ(client.Eval("director.state == PlayState.Paused, x()"), "true, 10.00");
}

TEST(SequencerLua, AnAnimationTrackBoundToAnAnimatorPosesOverItsStatesWhileItsClipPlays) {
    // The animator holds the object at x = -1, y = 1; the track's clip moves x from 0 to 10 from 0.2 to 0.6 s.
    TestClient client({.Files = {{"assets/stand.asset", R"({"Class": "AnimationClip", "wrapMode": "Loop",
        "curves": [{"path": "", "property": "localPosition.x", "keys": [{"time": 0, "value": -1}, {"time": 1, "value": -1}]},
                   {"path": "", "property": "localPosition.y", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]}]})"},
                                 {"assets/stands.asset", R"({"Class": "AnimatorController",
        "layers": [{"name": "base", "states": [{"name": "stand", "motion": "stand.asset"}]}]})"}}});
    // The empty clip on the 'tail' track lasts until 1 s. It keeps the director playing after the
    // walk ends at 0.6 s, so that the time in between can be checked.
    client.Run(R"(
        walker = SceneObject.New("walker")
        local animator = walker:AddComponent(Animator)
        ResCache.SetAnimatorController(animator, "stands")
        local walk = AnimationClip.New()
        walk:SetCurve("", "localPosition.x", AnimationCurve.Linear(0, 0, 0.4, 10))
        local timeline = TimelineAsset.New()
        local moves = timeline:CreateAnimationTrack("moves")
        local clip = AnimationPlayableAsset.New()
        clip.clip = walk
        moves:CreateClip(clip, 0.2, 0.4, "walk")
        timeline:CreateControlTrack("tail"):CreateClip(ControlPlayableAsset.New(), 0, 1, "tail")
        director = SceneObject.New("stage"):AddComponent(PlayableDirector)
        director.playableAsset = timeline
        director:SetGenericBinding(moves, animator)
        function at() local p = walker.Transform.LocalPosition return string.format("%.1f %.1f", p.x, p.y) end)");
    // Before the track's clip begins, the animator's own state sets the pose.
    client.StepUntil("director.time >= 0.1");
    EXPECT_EQ(client.Eval("at()"), "-1.0 1.0");
    client.StepUntil("director.time >= 0.4");
    // The clip covers 10 units in 0.4 s, 25 a second, so at 0.4 s x is 5.0. It has no curve for y,
    // which therefore stays at the state's 1.0.
    EXPECT_EQ(client.Eval("at() == string.format('%.1f 1.0', (director.time - 0.2) * 25)"), "true");
    // With the clip over but the director still playing, x returns to the state's -1.
    client.StepUntil("director.time >= 0.8");
    EXPECT_EQ(client.Eval("at()"), "-1.0 1.0");
}

TEST(SequencerLua, AGraphOfLuaNodesEvaluatesByHand) {
    TestClient client;
    // In manual mode the test moves the graph on with Evaluate. The clip is not connected to the
    // mixer, so both count as roots, and both advance by 0.25, although the output has just the
    // mixer as its source. The mixer reports the two inputs it was created with even though
    // nothing is connected to them. The values are gathered before Destroy, while the graph still
    // exists.
    EXPECT_EQ(client.Run(R"(
        local graph = PlayableGraph.Create("hand")
        graph.timeUpdateMode = DirectorUpdateMode.Manual
        local mixer = AnimationMixerPlayable.Create(graph, 2)
        local clip = AnimationClipPlayable.Create(graph, nil)
        local output = PlayableOutput.Create(graph, "out")
        output:SetSourcePlayable(mixer)
        graph:Play()
        graph:Evaluate(0.25)
        local roots = graph:GetRootPlayableCount()
        local result = { roots, graph:GetOutputCount(), mixer.time, clip.time, mixer.inputCount }
        graph:Destroy()
        return unpack(result))"),
              "2, 1, 0.25, 0.25, 2");
}

}  // namespace
}  // namespace qel::test
