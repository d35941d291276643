/*
 * Builds a playable graph from a timeline's tracks and clips and drives it through a director.
 * TimelineAsset::CreatePlayable makes a script node as the root, a mixer and an output per track,
 * and a node per clip. Each frame the root's TimelinePlayback turns the root's time into entering
 * and leaving clips, reads the director's bindings into the outputs and sets the clip nodes'
 * times. PlayableDirector holds the graph, builds it on demand and starts, pauses or destroys it.
 * When playback runs out with wrap mode None, TimelinePlayback only raises _ended, and the
 * director tears the graph down in its next Update.
 */
#include "engine/sequencer/timeline.h"

#include "engine/animation/animation_clip.h"
#include "engine/world/scene_object.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qel {

// A name the director does not know and one set to null look alike here: both fall back to the
// default value.
Object* ExposedReference::Resolve(const PlayableDirector* director) const {
    if (director && !exposedName.empty())
        if (Object* value = director->GetReferenceValue(exposedName)) return value;
    return defaultValue.Get();
}

std::shared_ptr<TimelineClip> TrackAsset::CreateClip(PlayableAsset& asset, double start, double duration,
                                                     std::string displayName) {
    // Written as a negated comparison so that NaN is refused too, which duration < 0 would let
    // through. A duration of 0 is allowed.
    if (!(duration >= 0)) throw std::invalid_argument("A clip's duration cannot be negative");
    auto clip = std::make_shared<TimelineClip>();
    clip->asset = &asset;
    clip->start = start;
    clip->duration = duration;
    clip->displayName = std::move(displayName);
    clips.push_back(clip);
    return clip;
}

Playable& TrackAsset::CreateMixer(PlayableGraph& graph, int32_t inputCount) {
    return graph.CreateNode<Playable>(inputCount);
}

PlayableOutput& TrackAsset::CreateOutput(PlayableGraph& graph) {
    return graph.CreateOutput<PlayableOutput>(Name(), nullptr);
}

Playable* AnimationPlayableAsset::CreatePlayable(PlayableGraph& graph, SceneObject*) {
    auto& node = graph.CreateNode<AnimationClipPlayable>();
    node.Clip = clip;
    node.SetDuration(Duration());
    return &node;
}

double AnimationPlayableAsset::Duration() const {
    return clip ? clip->Length() : 0;
}

Playable& AnimationTrack::CreateMixer(PlayableGraph& graph, int32_t inputCount) {
    return graph.CreateNode<AnimationMixerPlayable>(inputCount);
}

PlayableOutput& AnimationTrack::CreateOutput(PlayableGraph& graph) {
    return graph.CreateOutput<AnimationPlayableOutput>(Name(), nullptr);
}

namespace {

/// Shows or hides the control clip's object while the clip plays.
class ActivationBehaviour final : public PlayableBehaviour {
public:
    Ref<ControlPlayableAsset> Asset;
    Ref<PlayableDirector> Director;

    void OnBehaviourPlay(Playable&, const FrameData&) override { Show(true); }
    void OnBehaviourPause(Playable&, const FrameData&) override { Show(false); }

private:
    // When the asset's active is false the clip works the other way round: the object is hidden
    // while the clip plays and shown after it. The state from before the clip is not remembered.
    void Show(bool playing) {
        ControlPlayableAsset* asset = Asset.Get();
        if (!asset) return;
        if (auto* object = dynamic_cast<SceneObject*>(asset->sourceSceneObject.Resolve(Director.Get())))
            object->SetActive(playing ? asset->active : !asset->active);
    }
};

}  // namespace

Playable* ControlPlayableAsset::CreatePlayable(PlayableGraph& graph, SceneObject* owner) {
    auto behaviour = std::make_shared<ActivationBehaviour>();
    behaviour->Asset = this;
    behaviour->Director = owner ? owner->GetComponent<PlayableDirector>() : nullptr;
    return &graph.CreateScriptNode(behaviour);
}

std::vector<PlayableBinding> TimelineAsset::Outputs() const {
    std::vector<PlayableBinding> outputs;
    for (const Ref<TrackAsset>& held : tracks)
        if (TrackAsset* track = held.Get()) outputs.push_back({track->Name(), track});
    return outputs;
}

double TimelineAsset::Duration() const {
    double end = 0;
    for (const Ref<TrackAsset>& held : tracks)
        if (TrackAsset* track = held.Get())
            for (const auto& clip : track->clips) end = std::max(end, clip->End());
    return end;
}

/// The root of a timeline's graph. Each frame it places the clips at the timeline's time: a clip whose span
/// the time enters starts playing, one it leaves pauses, and one that a fast frame passes over entirely
/// starts and pauses within that frame, so that every clip is heard in order at any speed, backwards too.
class TimelinePlayback final : public PlayableBehaviour {
public:
    struct ClipPlay {
        std::shared_ptr<TimelineClip> Clip;
        Ref<Playable> Node, Mixer;
        int32_t Port = 0;
        bool Active = false;
    };
    struct TrackPlay {
        Ref<TrackAsset> Track;
        Ref<PlayableOutput> Output;
    };

    Ref<TimelineAsset> Asset;
    Ref<PlayableDirector> Director;
    std::vector<ClipPlay> Clips;  ///< In the order of their start.
    std::vector<TrackPlay> Tracks;
    double Previous = NAN;

    void PrepareFrame(Playable& root, const FrameData& frame) override {
        const double duration = Asset ? Asset->Duration() : 0;
        PlayableDirector* director = Director.Get();
        for (TrackPlay& track : Tracks)
            if (PlayableOutput* output = track.Output.Get())
                output->Target = director ? director->GetGenericBinding(track.Track.Get()) : nullptr;
        double now = root.GetTime();
        // Just short of the first time, so that a clip that starts there and ends within the frame plays.
        if (std::isnan(Previous))
            Previous = std::nextafter(now - frame.deltaTime, frame.deltaTime >= 0 ? -INFINITY : INFINITY);
        const DirectorWrapMode wrap = director ? director->extrapolationMode : DirectorWrapMode::Hold;
        const bool forward = frame.deltaTime >= 0;
        const bool past = forward ? now >= duration : now <= 0;
        // With a duration of 5, a step from 4.9 to 5.2 sweeps 4.9 to 5, wraps to 0.2 and sweeps on
        // from just below 0. A step back to -0.2 wraps to 4.8: fmod keeps the sign, so the
        // duration is added.
        if (duration > 0 && wrap == DirectorWrapMode::Loop && (now >= duration || now < 0)) {
            // Round the end (or, backwards, the start) and on from the other side.
            Sweep(Previous, forward ? duration : 0, frame);
            now = std::fmod(now, duration);
            if (now < 0) now += duration;
            root.SetTime(now);
            // Sweep counts a clip as passed over only if its start lies strictly beyond the
            // starting time, so that time is put just outside the range; otherwise a short clip at
            // 0 would be missed.
            Sweep(forward ? std::nextafter(0.0, -1.0) : std::nextafter(duration, INFINITY), now, frame);
        } else if (past && frame.evaluationFlags == 0) {
            // Only frames from playing stop here. An Evaluate by hand is not held at the end and
            // does not finish the director.
            now = forward ? duration : 0;
            root.SetTime(now);
            Sweep(Previous, now, frame);
            if (wrap == DirectorWrapMode::None) {
                // A clip can still be active here, such as one that starts at 0 when playing
                // backwards, so all are left before the end is reported.
                for (ClipPlay& play : Clips) Leave(play, frame);
                if (director) director->_ended = true;
            }
        } else {
            now = std::max(now, 0.0);
            root.SetTime(now);
            Sweep(Previous, now, frame);
        }
        Previous = now;
        // A clip with start 2 and clipIn 0.5 gets the time 1.5 when the timeline is at 3.
        for (ClipPlay& play : Clips)
            if (Playable* node = play.Node.Get()) node->SetTime(now - play.Clip->start + play.Clip->clipIn);
    }

    // The active marks are cleared so that a graph started again enters the clip under its time
    // anew.
    void OnGraphStop(Playable&) override {
        for (ClipPlay& play : Clips) play.Active = false;
    }

private:
    // The end is exclusive: a clip from 2 to 4 holds 2 but not 4, where the next one may start. A
    // clip of length 0 would then hold no time at all, so it counts at exactly its start.
    static bool Inside(const TimelineClip& clip, double time) {
        return time >= clip.start && (time < clip.End() || (clip.duration == 0 && time == clip.start));
    }

    // Does nothing for a clip already active, so Sweep may call it every frame. PlayNow tells the
    // behaviour at once instead of at the next evaluation, which a clip left again in the same
    // sweep depends on.
    void Enter(ClipPlay& play, const FrameData& frame) {
        if (play.Active) return;
        play.Active = true;
        if (Playable* mixer = play.Mixer.Get()) mixer->SetInputWeight(play.Port, 1);
        if (Playable* node = play.Node.Get()) node->PlayNow(frame);
    }

    void Leave(ClipPlay& play, const FrameData& frame) {
        (void)frame;
        if (!play.Active) return;
        play.Active = false;
        if (Playable* mixer = play.Mixer.Get()) mixer->SetInputWeight(play.Port, 0);
        if (Playable* node = play.Node.Get()) node->Pause();
    }

    /// Moves from `from` to `to`: clips are met in the order the time passes them.
    void Sweep(double from, double to, const FrameData& frame) {
        const bool forward = to >= from;
        std::vector<ClipPlay*> order;
        for (ClipPlay& play : Clips) order.push_back(&play);
        if (!forward) std::reverse(order.begin(), order.end());
        // Clips that end are left before the clips that begin are entered, so that back-to-back clips
        // hand over cleanly.
        std::vector<bool> was;
        for (ClipPlay* play : order) {
            // Remembers who was active before the leaving. Going back from 3 to 1, a clip from 2
            // to 4 is left in this loop and would also pass the test below, so without this it
            // would play a second time.
            was.push_back(play->Active);
            if (play->Active && !Inside(*play->Clip, to)) Leave(*play, frame);
        }
        for (size_t i = 0; i < order.size(); ++i) {
            ClipPlay* play = order[i];
            // Going from 1 to 5, a clip from 2 to 4 does not hold 5 but lies wholly between, so it
            // is entered and left at once.
            const TimelineClip& clip = *play->Clip;
            if (Inside(clip, to)) {
                Enter(*play, frame);
            } else if (!was[i] && (forward ? clip.start > from && clip.End() <= to
                                           : clip.start < from && clip.End() > to)) {
                // Passed over within this frame.
                Enter(*play, frame);
                Leave(*play, frame);
            }
        }
    }
};

Playable* TimelineAsset::CreatePlayable(PlayableGraph& graph, SceneObject* owner) {
    auto playback = std::make_shared<TimelinePlayback>();
    playback->Asset = this;
    playback->Director = owner ? owner->GetComponent<PlayableDirector>() : nullptr;
    std::vector<TrackAsset*> live;
    for (const Ref<TrackAsset>& held : tracks)
        if (TrackAsset* track = held.Get()) live.push_back(track);
    Playable& root = graph.CreateScriptNode(playback, static_cast<int32_t>(live.size()));
    root.SetDuration(Duration());
    for (size_t t = 0; t < live.size(); ++t) {
        TrackAsset& track = *live[t];
        Playable& mixer = track.CreateMixer(graph, static_cast<int32_t>(track.clips.size()));
        graph.Connect(&mixer, 0, &root, static_cast<int32_t>(t));
        root.SetInputWeight(static_cast<int32_t>(t), 1);
        PlayableOutput& output = track.CreateOutput(graph);
        output.SetSourcePlayable(&mixer);
        playback->Tracks.push_back({&track, &output});
        for (size_t c = 0; c < track.clips.size(); ++c) {
            const auto& clip = track.clips[c];
            PlayableAsset* asset = clip->asset.Get();
            Playable* node = asset ? asset->CreatePlayable(graph, owner) : nullptr;
            // The port stays empty and later clips keep their index in the track as their port.
            if (!node) continue;
            // PrepareFrame sets this node's time, so it must not run by itself, and it waits
            // paused until Enter.
            node->AdvancesTime = false;
            node->Pause();
            graph.Connect(node, 0, &mixer, static_cast<int32_t>(c));
            playback->Clips.push_back({clip, node, &mixer, static_cast<int32_t>(c)});
        }
    }
    // Sweep depends on this order to meet clips as time passes them; the stable sort keeps clips
    // with equal starts in track order.
    std::stable_sort(playback->Clips.begin(), playback->Clips.end(),
                     [](const auto& a, const auto& b) { return a.Clip->start < b.Clip->start; });
    return &root;
}

// The old graph is destroyed first and _ended cleared, so the new graph does not inherit an end.
// Without an asset the director is left with no graph, which callers have to allow for.
void PlayableDirector::RebuildGraph() {
    if (PlayableGraph* old = _graph.Get()) Destroy(old);
    _graph = nullptr;
    _ended = false;
    if (!playableAsset) return;
    PlayableGraph& graph = PlayableGraph::Create(GetSceneObject().Name());
    graph.TimeUpdateMode = timeUpdateMode;
    _graph = &graph;
    if (Playable* root = playableAsset->CreatePlayable(graph, &GetSceneObject())) root->SetTime(initialTime);
}

Playable* PlayableDirector::Root() const {
    PlayableGraph* graph = _graph.Get();
    return graph ? graph->GetRootPlayable(0) : nullptr;
}

void PlayableDirector::Play() {
    if (!playableAsset)
        throw std::runtime_error("The director on \"" + GetSceneObject().Name() + "\" has no asset to play");
    // An existing graph is kept, so Play after Pause carries on where it stood, while one that
    // ended is rebuilt and begins at initialTime.
    if (!_graph || _ended) RebuildGraph();
    _graph->TimeUpdateMode = timeUpdateMode;
    _graph->Play();
    played(this);
}

void PlayableDirector::Pause() {
    if (PlayableGraph* graph = _graph.Get(); graph && graph->IsPlaying()) {
        graph->Stop();
        paused(this);
    }
}

void PlayableDirector::Resume() {
    if (PlayableGraph* graph = _graph.Get(); graph && !graph->IsPlaying()) graph->Play();
}

void PlayableDirector::Stop() {
    PlayableGraph* graph = _graph.Get();
    _ended = false;
    if (!graph) return;
    graph->Stop();
    // Cleared before stopped is called, so a handler that calls Play gets a new graph.
    _graph = nullptr;
    Destroy(graph);
    stopped(this);
}

// Evaluates by 0 seconds at the root's present time, so SetTime followed by this shows a chosen
// moment. Without an asset it does nothing, where Play throws.
void PlayableDirector::Evaluate() {
    if (!_graph) RebuildGraph();
    if (PlayableGraph* graph = _graph.Get()) graph->Evaluate(0);
}

PlayState PlayableDirector::State() const {
    PlayableGraph* graph = _graph.Get();
    return graph && graph->IsPlaying() ? PlayState::Playing : PlayState::Paused;
}

double PlayableDirector::Time() const {
    Playable* root = Root();
    return root ? root->GetTime() : initialTime;
}

void PlayableDirector::SetTime(double time) {
    if (Playable* root = Root())
        root->SetTime(time);
    else
        initialTime = time;
}

void PlayableDirector::SetGenericBinding(Object* key, Object* value) {
    if (!key) throw std::invalid_argument("A binding needs a track");
    _bindings[key->Id()] = value;
}

Object* PlayableDirector::GetGenericBinding(Object* key) const {
    if (!key) return nullptr;
    auto found = _bindings.find(key->Id());
    return found == _bindings.end() ? nullptr : found->second.Get();
}

void PlayableDirector::SetReferenceValue(const std::string& id, Object* value) {
    _references[id] = value;
}

Object* PlayableDirector::GetReferenceValue(const std::string& id) const {
    auto found = _references.find(id);
    return found == _references.end() ? nullptr : found->second.Get();
}

void PlayableDirector::ClearReferenceValue(const std::string& id) {
    _references.erase(id);
}

void PlayableDirector::Start() {
    if (playOnAwake && playableAsset) Play();
}

// _ended is raised from within the graph's own evaluation, where destroying the graph would pull
// away the nodes being run, so the teardown waits for this call.
void PlayableDirector::Update() {
    if (_ended) Stop();
}

// Unlike Stop, this does not call stopped.
void PlayableDirector::OnDestroy() {
    if (PlayableGraph* graph = _graph.Get()) Destroy(graph);
    _graph = nullptr;
}

}  // namespace qel
