#pragma once

#include "engine/base/delegate.h"
#include "engine/sequencer/playable_graph.h"
#include "engine/world/component.h"

#include <map>
#include <string>
#include <vector>

namespace qel {

class AnimationClip;
class PlayableDirector;
class SceneObject;

/// An asset that makes the node of a clip (or of a whole timeline) in a graph.
class PlayableAsset : public Object {
public:
    /// The new node; `owner` is the object that plays it.
    virtual Playable* CreatePlayable(PlayableGraph& graph, SceneObject* owner) = 0;
    virtual double Duration() const { return 0; }
};

/// A reference to a scene object that a director resolves by name; without a value of that name, the default.
struct ExposedReference {
    std::string exposedName;
    Ref<Object> defaultValue;

    Object* Resolve(const PlayableDirector* director) const;
};

/// One clip on a track: where it lies on the timeline and the asset that acts for it.
class TimelineClip final : public Shared {
public:
    std::string displayName;
    double start = 0;
    double duration = 1;
    double clipIn = 0;  ///< Where in its own time the clip begins.
    Ref<PlayableAsset> asset;

    double End() const { return start + duration; }
};

/// A row of clips bound to one object. Its kind says what its clips drive and what they are bound to.
class TrackAsset : public Object {
public:
    std::vector<std::shared_ptr<TimelineClip>> clips;

    /// A clip of `asset` on this track.
    std::shared_ptr<TimelineClip> CreateClip(PlayableAsset& asset, double start, double duration,
                                             std::string displayName);

    /// The node that mixes the clips, and the output that takes its result to the bound object.
    virtual Playable& CreateMixer(PlayableGraph& graph, int32_t inputCount);
    virtual PlayableOutput& CreateOutput(PlayableGraph& graph);
};

/// Plays one animation clip on the track's Animation (or Animator).
class AnimationPlayableAsset final : public PlayableAsset {
public:
    Ref<AnimationClip> clip;

    Playable* CreatePlayable(PlayableGraph& graph, SceneObject* owner) override;
    double Duration() const override;
};

/// Animation clips, mixed by the weights of the clips that play at the time.
class AnimationTrack final : public TrackAsset {
public:
    Playable& CreateMixer(PlayableGraph& graph, int32_t inputCount) override;
    PlayableOutput& CreateOutput(PlayableGraph& graph) override;
};

/// Activates a scene object while the clip plays and deactivates it when the clip ends.
class ControlPlayableAsset final : public PlayableAsset {
public:
    ExposedReference sourceSceneObject;
    bool active = true;

    Playable* CreatePlayable(PlayableGraph& graph, SceneObject* owner) override;
};

/// Control clips.
class ControlTrack final : public TrackAsset {};

/// Clips of any asset, whose behaviours receive the bound object as their player data.
class PlayableTrack final : public TrackAsset {};

/// A stream of the timeline's result: its name and the track that feeds it.
struct PlayableBinding {
    std::string streamName;
    Ref<Object> sourceObject;
};

/// Tracks of clips over time, played by a director.
class TimelineAsset final : public PlayableAsset {
public:
    std::vector<Ref<TrackAsset>> tracks;

    /// A new track of type T.
    template <class T>
    T& CreateTrack(std::string name) {
        T& track = ::qel::Create<T>();
        track.SetName(std::move(name));
        tracks.emplace_back(&track);
        return track;
    }

    /// One binding per track, in the tracks' order.
    std::vector<PlayableBinding> Outputs() const;
    double Duration() const override;
    Playable* CreatePlayable(PlayableGraph& graph, SceneObject* owner) override;
};

/// What a director does at the end of its asset: stays on the last frame, starts again, or stops.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

/// Plays a timeline (or any playable asset) on its object: builds the graph, moves it with the frame, and
/// resolves the tracks' bound objects and the clips' exposed references.
class PlayableDirector final : public Component {
public:
    Ref<PlayableAsset> playableAsset;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    bool playOnAwake = true;
    double initialTime = 0;

    void Play();
    void Pause();
    void Resume();
    void Stop();
    /// Builds the graph if needed and shows the current time once, without moving on.
    void Evaluate();
    void RebuildGraph();

    PlayState State() const;
    double Time() const;
    void SetTime(double time);
    double Duration() const { return playableAsset ? playableAsset->Duration() : 0; }
    PlayableGraph* Graph() const { return _graph.Get(); }

    void SetGenericBinding(Object* key, Object* value);
    Object* GetGenericBinding(Object* key) const;
    void SetReferenceValue(const std::string& id, Object* value);
    Object* GetReferenceValue(const std::string& id) const;
    void ClearReferenceValue(const std::string& id);

    Delegate<PlayableDirector*> played, paused, stopped;

private:
    friend class TimelinePlayback;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    Playable* Root() const;

    Ref<PlayableGraph> _graph;
    std::map<int64_t, Ref<Object>> _bindings;
    std::map<std::string, Ref<Object>> _references;
    bool _ended = false;  ///< Reached the end with nothing to do there; stops at the next update.
};

}  // namespace qel
