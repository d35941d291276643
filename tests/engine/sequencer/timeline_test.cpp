/*
 * Drives a timeline of three clips through a PlayableDirector and checks what the clips report as
 * they start, pause and meet the object bound to their track. The clips append lines to one shared
 * list, heard, which outlives the tests, so the fixture empties it before each one. The director
 * builds its graph from the asset, client steps move it on, and the tests compare the list with
 * the order expected at several speeds, under pause and resume, and at the end in two wrap modes.
 */
#include "engine/sequencer/timeline.h"
#include "engine/world/scene_object.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<std::string> heard;

/// A clip that notes when it starts and pauses, and what it is bound to while it plays.
class NotingBehaviour final : public PlayableBehaviour {
public:
    std::string Name;

    void OnBehaviourPlay(Playable&, const FrameData&) override { heard.push_back(Name + " play"); }
    void OnBehaviourPause(Playable&, const FrameData&) override { heard.push_back(Name + " pause"); }
    void ProcessFrame(Playable&, const FrameData&, Object* playerData) override {
        // heard.back() needs a line to be there, which OnBehaviourPlay has left by the time a
        // frame is processed. Comparing with the last line keeps a clip that plays for many frames
        // down to one " on " line.
        if (playerData && heard.back() != Name + " on " + playerData->Name())
            heard.push_back(Name + " on " + playerData->Name());
    }
};

class NotingAsset final : public PlayableAsset {
public:
    Playable* CreatePlayable(PlayableGraph& graph, SceneObject*) override {
        auto behaviour = std::make_shared<NotingBehaviour>();
        // The asset's name, set by the fixture, is what tells the clips apart in heard.
        behaviour->Name = Name();
        return &graph.CreateScriptNode(behaviour);
    }
};

/// Three clips on one track, the second far shorter than a frame, and a gap before the third: "a" from 0 to
/// 0.1 s, "b" from 0.1 to 0.105 s and "c" from 0.3 to 0.5 s.
class Timeline : public testing::Test {
protected:
    Timeline() {
        heard.clear();
        TrackAsset& track = asset.CreateTrack<PlayableTrack>("custom");
        // Only the first entry spells out std::tuple; the list takes its type from it, and the
        // braces after it convert to the same type.
        for (auto [name, start, duration] : {std::tuple{"a", 0.0, 0.1}, {"b", 0.1, 0.005}, {"c", 0.3, 0.2}}) {
            auto& clip = Create<NotingAsset>();
            clip.SetName(name);
            track.CreateClip(clip, start, duration, name);
        }
        director.playOnAwake = false;
        director.playableAsset = &asset;
        director.SetGenericBinding(&track, &SceneObject::Create("target"));
    }

    TestClient Client;
    TimelineAsset& asset = Create<TimelineAsset>();
    PlayableDirector& director = SceneObject::Create("director").AddComponent<PlayableDirector>();
};

TEST_F(Timeline, FiresEveryClipInOrderAtAnySpeed) {
    const std::vector<std::string> forward{"a play", "a pause", "b play", "b pause", "c play", "c pause"};
    const std::vector<std::string> backward{"c play", "c pause", "b play", "b pause", "a play", "a pause"};
    struct Case {
        double Speed, Start;
        const std::vector<std::string>& Order;
    };
    // With frames of 0.02 s, a speed of 500 covers 10 s in one frame, twenty times the whole
    // timeline, and -40 covers 0.8 s. Each clip still has to start and pause once, in order.
    for (const Case& c : {Case{1, 0, forward}, Case{3.7, 0, forward}, Case{500, 0, forward},
                          Case{-1, 0.5, backward}, Case{-40, 0.5, backward}}) {
        SCOPED_TRACE(c.Speed);
        heard.clear();
        director.initialTime = c.Start;
        director.Play();
        // The graph is gone after each round, as the last check shows, so the speed has to be set
        // anew, and only after Play.
        director.Graph()->GetRootPlayable(0)->SetSpeed(c.Speed);
        Client.StepUntil([&] { return director.State() == PlayState::Paused; });
        std::vector<std::string> plays;
        for (const std::string& line : heard)
            if (line.find(" on ") == std::string::npos) plays.push_back(line);
        EXPECT_THAT(plays, ElementsAreArray(c.Order));
        EXPECT_EQ(director.Graph(), nullptr);  // Stopped at the end, with nothing left to do.
    }
}

TEST_F(Timeline, ClipsGetTheBoundObjectAndPauseWithTheDirector) {
    director.Play();
    Client.Step(2);
    director.Pause();
    // These 50 frames last 1 s, twice the timeline, yet neither the time nor the list may move.
    Client.Step(50);
    EXPECT_THAT(heard, ElementsAre("a play", "a on target", "a pause"));
    EXPECT_NEAR(director.Time(), 2 * TestClient::FrameTime, 1e-6);
    director.Resume();
    Client.Step();
    EXPECT_EQ(heard.back(), "a on target");
}

TEST_F(Timeline, LoopsOrHoldsAtTheEnd) {
    director.extrapolationMode = DirectorWrapMode::Loop;
    director.Play();
    Client.Step(30);  // 0.6 s: round once, and into "a" again.
    EXPECT_NEAR(director.Time(), 0.1, 1e-6);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "a play"), 2);
    EXPECT_EQ(director.State(), PlayState::Playing);

    director.Stop();
    director.extrapolationMode = DirectorWrapMode::Hold;
    director.Play();
    // 0.8 s run past the end at 0.5 s: the time stops exactly there, and the director still counts
    // as playing.
    Client.Step(40);
    EXPECT_EQ(director.Time(), 0.5);
    EXPECT_EQ(director.State(), PlayState::Playing);
}

}  // namespace
}  // namespace qel::test
