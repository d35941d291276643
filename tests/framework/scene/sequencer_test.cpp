/*
 * Checks how playable graphs and timelines reach Lua tables, bindings, cameras and render
 * settings. The Lua side is watched through a table that notes its calls, and said() returns and
 * clears those notes, so each reading covers what happened since the previous one. The timeline
 * tests bind tracks by name or let a director run its clips and then inspect what the clips left
 * behind.
 */
#include "engine/gfx/camera.h"
#include "engine/pipeline/depth_of_field.h"
#include "engine/pipeline/pipeline_asset.h"
#include "engine/pipeline/volume.h"
#include "engine/world/scene_object.h"
#include "framework/scene/sequencer/lua_playable.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A behaviour table that notes each call with the number of values after the table; it has no
// "prepareFrame", and its "processFrame" raises once.
constexpr char Noting[] = R"(
    heard = {}
    local function note(name)
        return function(self, ...) heard[#heard + 1] = name .. " " .. select("#", ...) end
    end
    behaviour = {}
    for _, name in ipairs({ "onGraphStart", "onGraphStop", "onPlayableCreate", "onPlayableDestroy",
                            "onBehaviourPlay", "onBehaviourPause", "prepareData" }) do
        behaviour[name] = note(name)
    end
    behaviour.processFrame = function(self, playable, info, data)
        heard[#heard + 1] = "processFrame " .. (data and data.Name or "none")
        if not self.raised then self.raised = true error("broken clip") end
    end
    function said() local s = table.concat(heard, ", ") heard = {} return s end
)";

// The number in a note tells the values passed after the table: 1 for the playable alone, 2 when a
// second value comes with it. For processFrame the name of the object bound to the output is noted
// instead.
TEST(LuaPlayableBehaviour, GetsItsCallsWithTheValuesEachExpects) {
    TestClient client;
    client.Run(Noting);
    // Manual update mode keeps the graph from advancing between the explicit Evaluate calls, so
    // the number of frame calls is exact.
    client.Run(R"(
        graph = PlayableGraph.Create("lua")
        graph.timeUpdateMode = DirectorUpdateMode.Manual
        made = QelUtils.CreateLuaPlayableBehavioir(graph, 0, behaviour)
        node = graph:GetRootPlayable(0)
        local output = PlayableOutput.Create(graph, "out", SceneObject.New("bound"))
        output:SetSourcePlayable(node))");
    // The creation call was already heard, so the table was in place while the playable was being
    // made. The waiting slot is nil afterwards, and a later behaviour cannot pick up the same
    // table.
    EXPECT_EQ(client.Eval("said(), made.luaTable == behaviour, LuaPlayableBehaviour.TempLuaTable"),
              "onPlayableCreate 1, true, nil");
    client.Run("graph:Play() graph:Evaluate(0.1) graph:Evaluate(0.1)");
    // "prepareData" has the playable only; the missing "prepareFrame" is skipped.
    EXPECT_EQ(client.Eval("said()"),
              "onGraphStart 1, onBehaviourPlay 2, prepareData 1, processFrame bound, prepareData 1, "
              "processFrame bound");
    // The first processFrame raised, yet the second evaluation called it again. The error is
    // recorded once and does not stop the graph.
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("broken clip")));
    // Stopping pauses the behaviour before the graph reports its stop, and the destroy call
    // follows only when the playable itself is removed.
    client.Run("graph:Stop() graph:DestroyPlayableExt(node)");
    EXPECT_EQ(client.Eval("said(), graph:GetRootPlayableCount()"),
              "onBehaviourPause 2, onGraphStop 1, onPlayableDestroy 1, 0");
    EXPECT_THAT(client.TakeErrors(), IsEmpty());
}

// The behaviour looks for a waiting table when it is called. The call that finds one keeps it,
// empties the slot and is itself passed on, which is why onGraphStop is heard. The result starts
// with a comma because the first reading, with nothing waiting, is empty.
TEST(LuaPlayableBehaviour, ABehaviourWithoutATableTakesTheWaitingOne) {
    TestClient client;
    client.Run(Noting);
    EXPECT_EQ(client.Run(R"(
        local own = LuaPlayableBehaviour.New()
        local node = Playable.Create(PlayableGraph.Create())
        own:OnGraphStart(node)  -- nothing waits: nothing is called
        local first = said()
        LuaPlayableBehaviour.TempLuaTable = behaviour
        own:OnGraphStop(node)
        return first, said(), own.luaTable == behaviour, LuaPlayableBehaviour.TempLuaTable)"),
              ", onGraphStop 1, true, nil");
}

TEST(TimelineCalls, BindByTheFirstStreamOfTheName) {
    TestClient client;
    client.Run(R"(
        timeline = TimelineAsset.New()
        first = timeline:CreateControlTrack("stream")
        second = timeline:CreateControlTrack("stream")
        show = ControlPlayableAsset.New()
        first:CreateClip(show, 0, 1, "show")
        second:CreateClip(ControlPlayableAsset.New(), 0, 1, "late")
        director = SceneObject.New("stage"):AddComponent(PlayableDirector)
        director.playOnAwake = false
        director.playableAsset = timeline
        target = SceneObject.New("target"))");
    // Two tracks share the name "stream" and the first one is bound. The clip "late" lies on the
    // second, so it is not found and nothing changes, and the unknown name "nothing" passes
    // without an error too. The check on unchanged has to run before the "show" clip is bound.
    EXPECT_EQ(client.Run(R"(
        QelUtils.SetTimelineBinding(director, "stream", target)
        QelUtils.SetTimelineBinding(director, "nothing", director)
        QelUtils.SetTimelineControlTrackBinding(director, "stream", "late", target)
        local unchanged = show.sourceSceneObject.defaultValue == nil
        QelUtils.SetTimelineControlTrackBinding(director, "stream", "show", target)
        return director:GetGenericBinding(first) == target, director:GetGenericBinding(second) == nil, unchanged,
               show.sourceSceneObject.defaultValue == target, show.sourceSceneObject.exposedName)"),
              "true, true, true, true, ");
    // A missing director is an error, unlike an unknown track name.
    EXPECT_THAT(client.ErrorOf("QelUtils.SetTimelineBinding(nil, 'stream', target)"), HasSubstr("director"));
    EXPECT_THAT(client.ErrorOf("QelUtils.SetTimelineSpeed(director, 2)"), HasSubstr("no graph"));
    // The graph exists once the director plays, so the speed has to be set after Play. Two frames
    // of 0.02 s at speed 5 give a time of 0.20.
    client.Run("director:Play() QelUtils.SetTimelineSpeed(director, 5)");
    client.Step(2);
    EXPECT_EQ(client.Eval("string.format('%.2f', director.time)"), "0.20");
    // A track whose clip is no control clip fails before it changes anything.
    client.Run(R"(
        local moves = timeline:CreateAnimationTrack("moves")
        moves:CreateClip(AnimationPlayableAsset.New(), 0, 1, "walk"))");
    EXPECT_THAT(client.ErrorOf("QelUtils.SetTimelineControlTrackBinding(director, 'moves', 'walk', target)"),
                HasSubstr("not a control clip"));
}

// The clips look up their camera by a path below the director's object, so "rig/eye" leaves out
// "stage".
TEST(SequencerClips, SetTheCameraDepthOfFieldAndShadowDistanceWhenTheyStart) {
    TestClient client;
    SceneObject& stage = SceneObject::Create("stage");
    SceneObject& rig = SceneObject::Create("rig");
    rig.GetTransform().SetParent(&stage.GetTransform(), false);
    SceneObject& eye = SceneObject::Create("eye");
    eye.GetTransform().SetParent(&rig.GetTransform(), false);
    Camera& camera = eye.AddComponent<Camera>();
    VolumeProfile& shared = Create<VolumeProfile>();
    // The effect starts inactive in the shared profile, so the checks can tell a change to the
    // volume's own copy from a change to the shared one.
    shared.Effects["DepthOfField"].IsActive = false;
    Volume& volume = eye.AddComponent<Volume>();
    volume.SharedProfile = &shared;

    TimelineAsset& timeline = Create<TimelineAsset>();
    TrackAsset& track = timeline.CreateTrack<PlayableTrack>("looks");
    auto& near = Create<CameraClipPlayableAsset>();
    near.cameraName = "rig/eye";
    near.nearClip = 0.5f;
    track.CreateClip(near, 0, 0.1, "near");
    auto& focus = Create<DepthOfFieldPlayableAsset>();
    focus.cameraName = "rig/eye";
    focus.mode = DepthOfFieldMode::Bokeh;
    // The value 9 is cut to 4 when it is applied, as the check on gaussianMaxRadius shows.
    focus.gaussianMaxRadius = 9;  // beyond its range
    focus.focusDistance = 3;
    track.CreateClip(focus, 0.1, 0.1, "focus");
    // No object has this name. The clip must pass without an error, which the empty error list at
    // the end confirms.
    auto& lost = Create<CameraClipPlayableAsset>();
    lost.cameraName = "rig/nobody";
    track.CreateClip(lost, 0.2, 0.1, "lost");
    // Two shadow distances that overlap: the later start wins, and stays after both.
    TrackAsset& shadows = timeline.CreateTrack<PlayableTrack>("shadows");
    // The first clip lasts from 0 to 0.2 s and the second from 0.05 to 0.25 s. The distance of 35
    // remains although the first clip was also active for most of that time.
    for (const auto& [distance, start] : {std::pair{20.0f, 0.0}, std::pair{35.0f, 0.05}}) {
        auto& clip = Create<ShadowDistancePlayableAsset>();
        clip.shadowDistance = distance;
        shadows.CreateClip(clip, start, 0.2, "shadow");
    }
    PlayableDirector& director = stage.AddComponent<PlayableDirector>();
    director.playableAsset = &timeline;
    // No Play call is needed, as the director starts by itself. The 20 frames make 0.4 s, past the
    // end of the last clip at 0.3 s, so the checks below see what remains after the clips.
    client.Step(20);

    EXPECT_EQ(camera.NearClip, 0.5f);  // and it stays so after the clip
    const VolumeProfile& own = volume.OwnProfile();
    EXPECT_NE(&own, &shared);
    EXPECT_TRUE(own.Effects.at("DepthOfField").IsActive);
    // Settings are read back as vectors with the value in x, where the Bokeh mode is stored as 2.
    EXPECT_EQ(own.GetValue(DepthOfField::mode).x, 2);
    EXPECT_EQ(own.GetValue(DepthOfField::focusDistance).x, 3);
    EXPECT_EQ(own.GetValue(DepthOfField::gaussianMaxRadius).x, 4);
    EXPECT_FALSE(shared.Effects.at("DepthOfField").IsActive);
    EXPECT_EQ(PipelineAsset::RequireActive().ShadowDistance(), 35);
    EXPECT_THAT(client.TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace qel::test
