/*
 * Runs graphs of connected nodes and applies what they produce to scene objects. A run makes two
 * passes: Prepare goes from the roots down through the inputs and moves time on, then Evaluate
 * works from each output's source, inputs first, before the output is applied. A fresh frame
 * number per run lets a node that is reached by several ways do its work once in each pass.
 * StepAll drives the playing graphs, while PlayableGraph::Evaluate runs one graph by hand. Nodes,
 * outputs and graphs are held through Refs that may have become empty, so they are tested after
 * Get.
 */
#include "engine/sequencer/playable_graph.h"

#include "engine/animation/animation_clip.h"
#include "engine/world/scene_object.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace qel {
namespace {

// The graphs that StepAll goes through. PlayableGraph::Create adds to the list, and StepAll drops
// the entries whose graph is gone.
std::vector<Ref<PlayableGraph>>& Graphs() {
    static std::vector<Ref<PlayableGraph>> graphs;
    return graphs;
}

// The negative case is tested first, because the cast would turn it into a huge number. Port 5 of
// 2 gives "Input port 5 is out of range (2 ports)".
void CheckPort(int32_t port, size_t count, const char* what) {
    if (port < 0 || static_cast<size_t>(port) >= count)
        throw std::out_of_range(std::string(what) + " port " + std::to_string(port) + " is out of range (" +
                                std::to_string(count) + " ports)");
}

}  // namespace

void Playable::SetInputCount(int32_t count) {
    // A script's count is taken for as many slots as it asks, so a mistaken one is refused, not allocated.
    constexpr int32_t Most = 1 << 16;
    if (count < 0) throw std::invalid_argument("A node's input count cannot be negative");
    if (count > Most)
        throw std::invalid_argument("A node takes at most " + std::to_string(Most) + " inputs, not " +
                                    std::to_string(count));
    _inputs.resize(static_cast<size_t>(count));
}

// Throws for a port that does not exist, but returns null for one that exists with nothing
// connected.
Playable* Playable::GetInput(int32_t port) const {
    CheckPort(port, _inputs.size(), "Input");
    return _inputs[static_cast<size_t>(port)].Source.Get();
}

float Playable::GetInputWeight(int32_t port) const {
    CheckPort(port, _inputs.size(), "Input");
    return _inputs[static_cast<size_t>(port)].Weight;
}

void Playable::SetInputWeight(int32_t port, float weight) {
    CheckPort(port, _inputs.size(), "Input");
    _inputs[static_cast<size_t>(port)].Weight = weight;
}

Playable* Playable::GetOutput(int32_t port) const {
    CheckPort(port, _outputs.size(), "Output");
    return _outputs[static_cast<size_t>(port)].Get();
}

// Only sets the state; the behaviour hears of it in the next Prepare. PlayNow tells it at once.
void Playable::Play() {
    _state = PlayState::Playing;
}

void Playable::PlayNow(const FrameData& frame) {
    _state = PlayState::Playing;
    // The flag is shared with Prepare, so a play that is announced here is not announced a second
    // time there.
    if (_announcedPlay || !_behaviour) return;
    _announcedPlay = true;
    _behaviour->OnBehaviourPlay(*this, frame);
}

void Playable::Pause() {
    if (_state == PlayState::Paused) return;
    _state = PlayState::Paused;
    // A behaviour is told of a pause only if it was told of the play before. There is no current
    // frame at this point, so it gets a default one.
    if (_announcedPlay && _behaviour) {
        _announcedPlay = false;
        _behaviour->OnBehaviourPause(*this, FrameData{});
    }
    _announcedPlay = false;
}

// Moves this node's time on and then prepares its inputs. A node that is not playing returns at
// once, so what is reachable only through it stands still too. If several nodes share an input,
// the first to reach it in a frame decides its weight and speed.
void Playable::Prepare(const FrameData& parent, float deltaTime) {
    if (_preparedFrame == parent.frameId || _state != PlayState::Playing) return;
    _preparedFrame = parent.frameId;
    FrameData frame = parent;
    // Speeds multiply on the way down: with a step of 0.02, a node of speed 2 moves by 0.04, and
    // an input of it with speed 0.5 by 0.02.
    frame.deltaTime = deltaTime * static_cast<float>(_speed);
    frame.effectiveSpeed = parent.effectiveSpeed * static_cast<float>(_speed);
    if (AdvancesTime) _time += frame.deltaTime;
    if (_behaviour) {
        if (!_announcedPlay) {
            _announcedPlay = true;
            _behaviour->OnBehaviourPlay(*this, frame);
        }
        // Runs after the node's own time has moved and before its inputs are prepared, so the
        // behaviour sees the new time here and its inputs still at the old one.
        _behaviour->PrepareData(*this, frame);
        _behaviour->PrepareFrame(*this, frame);
    }
    for (const Input& input : _inputs)
        if (Playable* source = input.Source.Get()) {
            FrameData child = frame;
            child.weight = input.Weight;
            child.effectiveWeight = frame.effectiveWeight * input.Weight;
            child.effectiveParentSpeed = frame.effectiveSpeed;
            source->Prepare(child, frame.deltaTime);
        }
}

// Handles the inputs before the node itself, so that their results are ready when ProcessFrame and
// then Process run. A node shared by two outputs is processed for the first of them only. Port
// weights are not worked into the frame on this pass.
void Playable::Evaluate(const FrameData& frame, Object* playerData) {
    if (_processedFrame == frame.frameId || _state != PlayState::Playing) return;
    _processedFrame = frame.frameId;
    for (const Input& input : _inputs)
        if (Playable* source = input.Source.Get()) source->Evaluate(frame, playerData);
    if (_behaviour) _behaviour->ProcessFrame(*this, frame, playerData);
    Process(frame, playerData);
}

void Playable::OnEnd() {
    if (_behaviour) _behaviour->OnPlayableDestroy(*this);
}

void PlayableOutput::SetSourcePlayable(Playable* source, int32_t port) {
    _source = source;
    _port = port;
}

namespace {

// Lists the clip nodes below a node, each with the product of the weights on its way: an output
// weight of 0.5 and a port weight of 0.4 give 0.2. A clip node that is reached twice is listed
// twice.
void CollectClips(Playable& node, float weight,
                  std::vector<std::pair<AnimationClipPlayable*, float>>& clips) {
    // Stands before the state check, so a paused clip node is listed as well; Apply passes over it
    // later.
    if (auto* clip = dynamic_cast<AnimationClipPlayable*>(&node)) clips.emplace_back(clip, weight);
    if (node.GetPlayState() != PlayState::Playing) return;
    for (int32_t port = 0; port < node.GetInputCount(); ++port)
        if (Playable* input = node.GetInput(port))
            CollectClips(*input, weight * node.GetInputWeight(port), clips);
}

/// Where a clip stands at a node's time, as its own wrap mode says.
float ClipTime(const AnimationClip& clip, double time) {
    const float length = clip.Length();
    const auto t = static_cast<float>(time);
    // Written as a negation so that a length that is not a number also gives 0, as does an empty
    // clip; fmod by zero would not give a usable time.
    if (!(length > 0)) return 0;
    switch (clip.wrapMode) {
    case WrapMode::Loop: {
        const float within = std::fmod(t, length);
        // fmod keeps the sign of the time: for a length of 2, the time -0.5 stays -0.5 and becomes
        // 1.5.
        return within < 0 ? within + length : within;
    }
    case WrapMode::PingPong: {
        const float within = std::fmod(std::abs(t), 2 * length);
        // A full round is there and back. For a length of 2, the time 3 lies on the way back and
        // gives 1, and the time 5 is 1 into the next round.
        return within > length ? 2 * length - within : within;
    }
    default: return std::clamp(t, 0.0f, length);
    }
}

}  // namespace

// Blends the clips below the source onto the target, which may be a scene object or a component;
// either way its transform is the root. Without a root or a source nothing is touched.
void AnimationPlayableOutput::Apply() {
    Object* target = Target.Get();
    Transform* root = nullptr;
    if (auto* object = dynamic_cast<SceneObject*>(target))
        root = &object->GetTransform();
    else if (auto* component = dynamic_cast<Component*>(target))
        root = &component->GetTransform();
    Playable* source = _source.Get();
    if (!root || !source) return;
    // Bindings were made against the old root, so a new target makes them useless and they are
    // built again.
    if (root != _root.Get()) {
        _root = root;
        _bindings.clear();
    }
    _clips.clear();
    CollectClips(*source, Weight, _clips);
    for (auto [node, weight] : _clips) {
        AnimationClip* clip = node->Clip.Get();
        // A weight that is not a number fails this test too and is left out.
        if (!clip || !(weight > 0) || node->GetPlayState() != PlayState::Playing) continue;
        auto binding = std::ranges::find_if(_bindings, [clip](const auto& b) { return b.Clip == clip; });
        if (binding == _bindings.end()) binding = _bindings.emplace(_bindings.end());
        // Binds a clip when it is first met and again when its number of curves has changed;
        // otherwise the earlier binding is used again. Nodes that play the same clip share one
        // binding.
        if (binding->Clip != clip || binding->CurveCount != clip->curves.size()) clip->Bind(*root, *binding);
        clip->Sample(_mixer, *binding, ClipTime(*clip, node->GetTime()), weight);
    }
    // Comes once, after the loop, so that the clips are blended with one another before the result
    // is applied.
    _mixer.Apply();
}

PlayableGraph& PlayableGraph::Create(std::string name) {
    // Needs the full name, because the member Create hides the free function inside this class.
    PlayableGraph& graph = ::qel::Create<PlayableGraph>();
    graph.SetName(std::move(name));
    Graphs().emplace_back(&graph);
    return graph;
}

// The graph, the behaviour and the inputs are set first and the node is listed, so that
// OnPlayableCreate already finds a complete node.
void PlayableGraph::Adopt(Playable& node, int32_t inputCount, std::shared_ptr<PlayableBehaviour> behaviour) {
    node._graph = this;
    node._behaviour = std::move(behaviour);
    node.SetInputCount(inputCount);
    _nodes.emplace_back(&node);
    if (node._behaviour) node._behaviour->OnPlayableCreate(node);
}

Playable& PlayableGraph::CreateScriptNode(std::shared_ptr<PlayableBehaviour> behaviour, int32_t inputCount) {
    // Tested before the node is created, so that a negative count leaves nothing behind.
    if (inputCount < 0) throw std::invalid_argument("A node's input count cannot be negative");
    Playable& node = ::qel::Create<Playable>();
    Adopt(node, inputCount, std::move(behaviour));
    return node;
}

// Joins two nodes of this graph and records the link at both ends. What cannot be joined gives
// false, not an exception, and an occupied input is refused rather than replaced. Output ports are
// made as needed: port 2 on a source without outputs gives it three, the first two empty.
bool PlayableGraph::Connect(Playable* source, int32_t sourceOutputPort, Playable* destination,
                            int32_t destinationInputPort) {
    if (!source || !destination || source->Graph() != this || destination->Graph() != this) return false;
    if (sourceOutputPort < 0 || destinationInputPort < 0 ||
        destinationInputPort >= destination->GetInputCount())
        return false;
    if (destination->_inputs[static_cast<size_t>(destinationInputPort)].Source.Get()) return false;
    // A loop would evaluate for ever.
    std::vector<Playable*> below{source};
    // Walks everything that feeds the source. If the destination is among it, the new link would
    // close a loop; as the walk begins with the source itself, joining a node to itself is refused
    // too.
    while (!below.empty()) {
        Playable* node = below.back();
        below.pop_back();
        if (node == destination) return false;
        for (const Playable::Input& input : node->_inputs)
            if (Playable* next = input.Source.Get()) below.push_back(next);
    }
    destination->_inputs[static_cast<size_t>(destinationInputPort)].Source = source;
    if (source->_outputs.size() <= static_cast<size_t>(sourceOutputPort))
        source->_outputs.resize(static_cast<size_t>(sourceOutputPort) + 1);
    source->_outputs[static_cast<size_t>(sourceOutputPort)] = destination;
    return true;
}

// Clears the link at both ends. If the source kept its side, RootPlayables would go on taking it
// for a node that feeds another, and would not list it as a root.
void PlayableGraph::Disconnect(Playable* input, int32_t inputPort) {
    if (!input || inputPort < 0 || inputPort >= input->GetInputCount()) return;
    Playable::Input& slot = input->_inputs[static_cast<size_t>(inputPort)];
    if (Playable* source = slot.Source.Get())
        for (Ref<Playable>& output : source->_outputs)
            if (output.Get() == input) output = nullptr;
    slot.Source = nullptr;
}

void PlayableGraph::DestroyPlayable(Playable* node) {
    if (!node || node->Graph() != this) return;
    std::erase_if(_nodes, [node](const Ref<Playable>& held) { return held.Get() == node; });
    DestroyNow(node);
}

void PlayableGraph::DestroySubgraph(Playable* node) {
    if (!node || node->Graph() != this) return;
    std::vector<Playable*> inputs;
    for (const Playable::Input& input : node->_inputs)
        if (Playable* source = input.Source.Get()) inputs.push_back(source);
    DestroyPlayable(node);
    for (Playable* input : inputs) DestroySubgraph(input);
}

void PlayableGraph::DestroyOutput(PlayableOutput* output) {
    if (!output || output->Graph() != this) return;
    std::erase_if(_outputs, [output](const Ref<PlayableOutput>& held) { return held.Get() == output; });
    DestroyNow(output);
}

template <class F>
void PlayableGraph::ForEachNode(F&& each) {
    // A callback may add or destroy nodes.
    std::vector<Ref<Playable>> nodes = _nodes;
    for (const Ref<Playable>& held : nodes)
        if (Playable* node = held.Get()) each(*node);
}

void PlayableGraph::Play() {
    if (_playing) return;
    // Set before the callbacks, so that one which calls Play again returns at once.
    _playing = true;
    ForEachNode([](Playable& node) {
        if (node._behaviour) node._behaviour->OnGraphStart(node);
    });
}

// Tells behaviours of the pause first and of the graph's stop after it. The nodes' own states stay
// as they are, so after the next Play a playing node is announced anew by Prepare.
void PlayableGraph::Stop() {
    if (!_playing) return;
    _playing = false;
    ForEachNode([](Playable& node) {
        if (node._announcedPlay && node._behaviour) node._behaviour->OnBehaviourPause(node, FrameData{});
        node._announcedPlay = false;
        if (node._behaviour) node._behaviour->OnGraphStop(node);
    });
}

// A root without a positive duration has no end and keeps the graph from being done. A graph
// without roots is done.
bool PlayableGraph::IsDone() const {
    for (Playable* root : RootPlayables())
        if (root->_duration <= 0 || root->_time < root->_duration) return false;
    return true;
}

void PlayableGraph::Evaluate(float deltaTime) {
    // Does not ask whether the graph is playing. The flag 1 reaches the behaviours in the frame,
    // where StepAll passes 0.
    Run(deltaTime, 1);
}

void PlayableGraph::Run(float deltaTime, int32_t flags) {
    FrameData frame;
    // Must change with each run: nodes compare it with the number they last worked for, and the
    // same number again would make them skip the run.
    frame.frameId = ++_frame;
    frame.evaluationFlags = flags;
    // All roots are prepared before any output is evaluated, so time also moves in branches that
    // no output reads.
    for (Playable* root : RootPlayables()) root->Prepare(frame, deltaTime);
    // A copy, since callbacks during the loop may add or destroy outputs.
    std::vector<Ref<PlayableOutput>> outputs = _outputs;
    for (const Ref<PlayableOutput>& held : outputs) {
        PlayableOutput* output = held.Get();
        if (!output) continue;
        FrameData seen = frame;
        seen.output = output;
        seen.weight = seen.effectiveWeight = output->Weight;
        if (Playable* source = output->_source.Get()) source->Evaluate(seen, output->Target.Get());
        output->Apply();
    }
}

int32_t PlayableGraph::GetOutputCount() const {
    return static_cast<int32_t>(std::count_if(
        _outputs.begin(), _outputs.end(), [](const Ref<PlayableOutput>& o) { return o.Get() != nullptr; }));
}

// Counts only outputs that still exist, as GetOutputCount does: if the first of three is gone,
// index 0 gives the second. An index out of range gives null.
PlayableOutput* PlayableGraph::GetOutput(int32_t index) const {
    int32_t seen = 0;
    for (const Ref<PlayableOutput>& held : _outputs)
        if (PlayableOutput* output = held.Get(); output && seen++ == index) return output;
    return nullptr;
}

// A root is a node that feeds no living node; empty output ports do not count. The list is worked
// out at each call, so connecting or disconnecting can shift the indices that GetRootPlayable
// takes.
std::vector<Playable*> PlayableGraph::RootPlayables() const {
    std::vector<Playable*> roots;
    for (const Ref<Playable>& held : _nodes) {
        Playable* node = held.Get();
        if (!node) continue;
        bool feeds = false;
        for (const Ref<Playable>& output : node->_outputs) feeds = feeds || output.Get();
        if (!feeds) roots.push_back(node);
    }
    return roots;
}

Playable* PlayableGraph::GetRootPlayable(int32_t index) const {
    std::vector<Playable*> roots = RootPlayables();
    return index >= 0 && static_cast<size_t>(index) < roots.size() ? roots[static_cast<size_t>(index)]
                                                                   : nullptr;
}

void PlayableGraph::StepAll(float deltaTime, float unscaledDeltaTime) {
    auto& graphs = Graphs();
    std::erase_if(graphs, [](const Ref<PlayableGraph>& held) { return !held.Get(); });
    // Running a graph may create another, which would grow the list during the loop. The copy
    // avoids that, and a new graph has its first step next time.
    std::vector<Ref<PlayableGraph>> playing = graphs;
    for (const Ref<PlayableGraph>& held : playing) {
        PlayableGraph* graph = held.Get();
        if (!graph || !graph->_playing || graph->TimeUpdateMode == DirectorUpdateMode::Manual) continue;
        graph->Run(
            graph->TimeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? unscaledDeltaTime : deltaTime, 0);
    }
}

// Stops first, while the nodes are still there, so that their behaviours hear of the pause and the
// stop. Outputs go before the nodes they read from, and both loops run over copies in case the
// lists change on the way.
void PlayableGraph::OnEnd() {
    Stop();
    for (const Ref<PlayableOutput>& output : std::vector(_outputs)) DestroyNow(output.Get());
    for (const Ref<Playable>& node : std::vector(_nodes)) DestroyNow(node.Get());
    _outputs.clear();
    _nodes.clear();
}

}  // namespace qel
