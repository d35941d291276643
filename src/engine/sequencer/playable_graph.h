#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/pose_mixer.h"
#include "engine/reflect/object.h"

#include <memory>
#include <vector>

namespace qel {

class Playable;
class PlayableGraph;
class PlayableOutput;

enum class PlayState { Paused = 0, Playing = 1 };

/// Where a graph's time comes from: the frame's scaled or unscaled time, or only from Evaluate.
enum class DirectorUpdateMode { GameTime = 1, UnscaledGameTime = 2, Manual = 3 };

/// What a node learns about the frame it is evaluated in.
struct FrameData {
    int64_t frameId = 0;
    float deltaTime = 0;
    float weight = 1;
    float effectiveWeight = 1;
    float effectiveParentDelay = 0;
    float effectiveParentSpeed = 1;
    float effectiveSpeed = 1;
    int32_t evaluationFlags = 0;  ///< 1 when the frame comes from Evaluate rather than from playing.
    Ref<PlayableOutput> output;
};

/// The code of a script node. The graph calls it at fixed moments; each callback does nothing here.
class PlayableBehaviour : public Shared {
public:
    virtual ~PlayableBehaviour() = default;
    virtual void OnGraphStart(Playable&) {}
    virtual void OnGraphStop(Playable&) {}
    virtual void OnPlayableCreate(Playable&) {}
    virtual void OnPlayableDestroy(Playable&) {}
    virtual void OnBehaviourPlay(Playable&, const FrameData&) {}
    virtual void OnBehaviourPause(Playable&, const FrameData&) {}
    virtual void PrepareData(Playable&, const FrameData&) {}
    virtual void PrepareFrame(Playable&, const FrameData&) {}
    virtual void ProcessFrame(Playable&, const FrameData&, Object* /*playerData*/) {}
};

/// A node of a graph: inputs from other nodes with a weight each, its own time, speed and play state, and
/// for a script node the behaviour that acts for it. It belongs to its graph and ends with it.
class Playable : public Object {
public:
    struct Input {
        Ref<Playable> Source;
        float Weight = 0;
    };

    PlayableGraph* Graph() const { return _graph.Get(); }
    PlayableBehaviour* Behaviour() const { return _behaviour.get(); }

    int32_t GetInputCount() const { return static_cast<int32_t>(_inputs.size()); }
    void SetInputCount(int32_t count);
    Playable* GetInput(int32_t port) const;
    float GetInputWeight(int32_t port) const;
    void SetInputWeight(int32_t port, float weight);
    int32_t GetOutputCount() const { return static_cast<int32_t>(_outputs.size()); }
    Playable* GetOutput(int32_t port) const;

    double GetTime() const { return _time; }
    void SetTime(double time) { _time = time; }
    double GetDuration() const { return _duration; }
    void SetDuration(double duration) { _duration = duration; }
    double GetSpeed() const { return _speed; }
    void SetSpeed(double speed) { _speed = speed; }
    PlayState GetPlayState() const { return _state; }
    /// Plays from the next evaluation on, which tells the behaviour.
    void Play();
    /// Stops the node's time; a behaviour that was told of the play is told of the pause.
    void Pause();
    /// Plays and tells the behaviour now, for a clip that must start and end within one evaluation.
    void PlayNow(const FrameData& frame);

    /// False for a node whose time its parent sets, as a timeline does for its clips.
    bool AdvancesTime = true;

protected:
    /// What a node does itself once its inputs are evaluated; `weight` is its weight in the output.
    virtual void Process(const FrameData&, Object* /*playerData*/) {}
    void OnEnd() override;

private:
    friend class PlayableGraph;

    void Prepare(const FrameData& frame, float deltaTime);
    void Evaluate(const FrameData& frame, Object* playerData);

    Ref<PlayableGraph> _graph;
    std::shared_ptr<PlayableBehaviour> _behaviour;
    std::vector<Input> _inputs;
    std::vector<Ref<Playable>> _outputs;
    double _time = 0, _duration = 0, _speed = 1;
    PlayState _state = PlayState::Playing;
    bool _announcedPlay = false;  ///< OnBehaviourPlay was sent and OnBehaviourPause has not followed.
    int64_t _preparedFrame = -1, _processedFrame = -1;
};

/// Plays one clip: its time runs with the node's.
class AnimationClipPlayable final : public Playable {
public:
    Ref<class AnimationClip> Clip;
};

/// Blends its inputs by their weights.
class AnimationMixerPlayable final : public Playable {};

/// Where a graph's result goes: a node and its port, a target object and a weight. The base output hands the
/// target to the nodes' ProcessFrame as their player data.
class PlayableOutput : public Object {
public:
    Ref<Object> Target;
    float Weight = 1;

    Playable* GetSourcePlayable() const { return _source.Get(); }
    int32_t GetSourceOutputPort() const { return _port; }
    void SetSourcePlayable(Playable* source, int32_t port = 0);
    PlayableGraph* Graph() const { return _graph.Get(); }

protected:
    friend class PlayableGraph;
    /// Applies what the nodes produced, after they were processed.
    virtual void Apply() {}

    Ref<PlayableGraph> _graph;
    Ref<Playable> _source;
    int32_t _port = 0;
};

/// Poses the object of its target (an Animator, an Animation, any other component or the object itself) from
/// the clip nodes that feed it, each at its node's time and at the product of the weights on its way. It
/// poses after the object's own players, so the clips win where they weigh 1 in all, and share with what the
/// players left where they weigh less.
class AnimationPlayableOutput final : public PlayableOutput {
protected:
    void Apply() override;

private:
    std::vector<std::pair<AnimationClipPlayable*, float>> _clips;  ///< Of this evaluation.
    std::vector<AnimationClip::Binding> _bindings;                 ///< Each clip's, found once below `_root`.
    Ref<Transform> _root;
    PoseMixer _mixer;
};

/// Nodes and outputs that evaluate together. A playing graph moves on with the frame (unless its update mode
/// is Manual); Evaluate moves it on by hand. Destroying it destroys its nodes and outputs.
class PlayableGraph final : public Object {
public:
    DirectorUpdateMode TimeUpdateMode = DirectorUpdateMode::GameTime;

    static PlayableGraph& Create(std::string name = "");

    /// A node of type T (a Playable) with `inputCount` empty inputs.
    template <class T = Playable>
    T& CreateNode(int32_t inputCount = 0) {
        T& node = ::qel::Create<T>();
        Adopt(node, inputCount, nullptr);
        return node;
    }
    /// A script node for `behaviour`, which learns of its creation at once.
    Playable& CreateScriptNode(std::shared_ptr<PlayableBehaviour> behaviour, int32_t inputCount = 0);
    template <class T = PlayableOutput>
    T& CreateOutput(std::string name, Object* target) {
        T& output = ::qel::Create<T>();
        output.SetName(std::move(name));
        output.Target = target;
        output._graph = this;
        _outputs.emplace_back(&output);
        return output;
    }

    bool Connect(Playable* source, int32_t sourceOutputPort, Playable* destination,
                 int32_t destinationInputPort);
    void Disconnect(Playable* input, int32_t inputPort);
    void DestroyPlayable(Playable* node);
    void DestroySubgraph(Playable* node);
    void DestroyOutput(PlayableOutput* output);

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsDone() const;
    /// Moves the graph on by `deltaTime` seconds and evaluates every output once.
    void Evaluate(float deltaTime = 0);

    int32_t GetOutputCount() const;
    PlayableOutput* GetOutput(int32_t index) const;
    /// The nodes that feed no other node.
    std::vector<Playable*> RootPlayables() const;
    int32_t GetRootPlayableCount() const { return static_cast<int32_t>(RootPlayables().size()); }
    Playable* GetRootPlayable(int32_t index) const;

    /// Moves every playing graph that is not Manual on by the frame's time.
    static void StepAll(float deltaTime, float unscaledDeltaTime);

protected:
    void OnEnd() override;

private:
    void Adopt(Playable& node, int32_t inputCount, std::shared_ptr<PlayableBehaviour> behaviour);
    void Run(float deltaTime, int32_t flags);
    template <class F>
    void ForEachNode(F&& each);

    std::vector<Ref<Playable>> _nodes;
    std::vector<Ref<PlayableOutput>> _outputs;
    bool _playing = false;
    int64_t _frame = 0;
};

}  // namespace qel
