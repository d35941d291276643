/*
 * Runs layered state machines that pick clips, blend them and pose the hierarchy below the
 * animator's object. Build copies the controller's parameters into `_values` and makes one Layer
 * per definition, each with a current state and, during a fade, a next one. Update takes
 * transitions, advances time, poses layer by layer, applies root motion and sends the events last.
 * Scripts steer it through parameters, Play and CrossFade, which change only this state; the pose
 * follows in the next Update. StepAll drives the animators that OnEnable has put in a shared list.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_events.h"
#include "engine/base/failure.h"
#include "engine/world/scene_object.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

// Each entry's position is mirrored in its `_listIndex`, which makes removal constant-time but
// doesn't preserve the order.
std::vector<Animator*> enabledAnimators;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "integer";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// The state's own mode wins, then the clip's. The result can still be Default, which Loops and
// ClipTime treat like a clip that plays once.
WrapMode ModeOf(const AnimatorStateDefinition& state, const AnimationClip* clip) {
    if (state.wrapMode != WrapMode::Default) return state.wrapMode;
    return clip ? clip->wrapMode : WrapMode::Once;
}

bool Loops(WrapMode mode) {
    return mode == WrapMode::Loop || mode == WrapMode::PingPong;
}

// Maps the ever-growing play time to a time inside the clip. With length 2, Loop turns 5 into 1
// and -0.5 into 1.5; PingPong turns 3 into 1 on the way back. The other modes hold the nearest
// end.
float ClipTime(WrapMode mode, float time, float length) {
    if (!(length > 0)) return 0;
    if (mode == WrapMode::Loop) return time - std::floor(time / length) * length;
    if (mode == WrapMode::PingPong) {
        const float t = std::fmod(std::abs(time), 2 * length);
        return t > length ? 2 * length - t : t;
    }
    return std::clamp(time, 0.0f, length);
}

}  // namespace

bool AnimatorStateInfo::IsName(const std::string& other) const {
    return other == name;
}

bool AnimatorStateInfo::IsTag(const std::string& tag) const {
    return Animator::StringToHash(tag) == tagHash;
}

// FNV-1a over the bytes of the name. The arithmetic is unsigned so that overflow wraps, and the
// cast means a hash can be negative.
int32_t Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ uint8_t(c)) * 16777619u;
    return static_cast<int32_t>(hash);
}

void Animator::SetController(RuntimeAnimatorController* controller) {
    _controller = controller;
    _built = false;
    Build();
}

void Animator::Build() {
    // The flag is set at once, so further calls cost nothing until SetController or Rebind clears
    // it.
    if (std::exchange(_built, true)) return;
    _values.clear();
    _layers.clear();
    const AnimatorController* machine = _controller ? _controller->Machine() : nullptr;
    _machine = const_cast<AnimatorController*>(machine);
    if (!machine) return;
    for (const AnimatorParameter& parameter : machine->parameters) {
        // Values of all four types share one float: a bool or a trigger is 0 or 1.
        float number = parameter.defaultFloat;
        if (parameter.type == AnimatorParameterType::Int) number = float(parameter.defaultInt);
        if (parameter.type == AnimatorParameterType::Bool) number = parameter.defaultBool;
        if (parameter.type == AnimatorParameterType::Trigger) number = 0;
        _values.push_back({parameter.name, parameter.type, number});
    }
    for (const AnimatorLayerDefinition& definition : machine->layers) {
        Layer& layer = _layers.emplace_back();
        layer.Definition = &definition;
        // The new layer is already counted, so a size of 1 means this is the first one, which
        // always has full weight.
        layer.Weight = _layers.size() == 1 ? 1 : definition.defaultWeight;
        for (const std::string& path : definition.mask) {
            Transform* top = path.empty() ? &GetTransform() : GetTransform().Find(path);
            if (!top) continue;
            top->Walk([&](Transform& node) {
                layer.Mask.emplace_back(&node);
                return true;
            });
        }
        int32_t first = definition.defaultState.empty() ? 0 : IndexOf(layer, definition.defaultState);
        // An unknown default state falls back to the first one. A layer without states gets -1,
        // which Update skips.
        if (first < 0 || first >= std::ssize(definition.states)) first = definition.states.empty() ? -1 : 0;
        layer.Current.State = first;
    }
}

const Animator::Value* Animator::FindValue(const std::string& name) const {
    for (const Value& value : _values) {
        if (value.Name == name) return &value;
    }
    return nullptr;
}

// The single check on parameter access: a missing name or a different type throws, so callers can
// use the number directly.
const Animator::Value& Animator::Find(const std::string& name, AnimatorParameterType type) const {
    const Value* value = FindValue(name);
    if (!value) throw Failure("the animator of '{}' has no parameter '{}'", Name(), name);
    if (value->Type != type)
        throw Failure("the parameter '{}' of '{}' is a {}, not a {}", name, Name(), TypeName(value->Type),
                      TypeName(type));
    return *value;
}

// Builds first, so a script can set parameters before the animator has woken. The const overload
// can't build and only looks up.
Animator::Value& Animator::Find(const std::string& name, AnimatorParameterType type) {
    Build();
    return const_cast<Value&>(std::as_const(*this).Find(name, type));
}

float Animator::GetFloat(const std::string& name) const {
    return Find(name, AnimatorParameterType::Float).Number;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (!std::isfinite(value)) throw Failure("the parameter '{}' of '{}' must be finite", name, Name());
    Find(name, AnimatorParameterType::Float).Number = value;
}
int32_t Animator::GetInteger(const std::string& name) const {
    return int32_t(Find(name, AnimatorParameterType::Int).Number);
}
void Animator::SetInteger(const std::string& name, int32_t value) {
    Find(name, AnimatorParameterType::Int).Number = float(value);
}
bool Animator::GetBool(const std::string& name) const {
    return Find(name, AnimatorParameterType::Bool).Number != 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    Find(name, AnimatorParameterType::Bool).Number = value;
}
void Animator::SetTrigger(const std::string& name) {
    Find(name, AnimatorParameterType::Trigger).Number = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    Find(name, AnimatorParameterType::Trigger).Number = 0;
}

// Gives the controller's declarations with their defaults, not the current values in `_values`.
std::vector<AnimatorParameter> Animator::Parameters() const {
    const AnimatorController* machine = _controller ? _controller->Machine() : nullptr;
    return machine ? machine->parameters : std::vector<AnimatorParameter>();
}

// Validates the controller and the index for the public layer methods, so these throw on a bad
// layer instead of reading past the end.
const Animator::Layer& Animator::At(int32_t layer) const {
    if (!_controller || !_machine) throw Failure("the animator of '{}' has no controller", Name());
    if (layer < 0 || layer >= std::ssize(_layers))
        throw Failure("the animator of '{}' has no layer {}", Name(), layer);
    return _layers[layer];
}

std::string Animator::GetLayerName(int32_t layer) const {
    return At(layer).Definition->name;
}

int32_t Animator::GetLayerIndex(const std::string& name) const {
    for (size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i].Definition->name == name) return int32_t(i);
    }
    return -1;
}

float Animator::GetLayerWeight(int32_t layer) const {
    return At(layer).Weight;
}

void Animator::SetLayerWeight(int32_t layer, float weight) {
    // Called for its checks alone; the layer is written below.
    At(layer);
    if (!std::isfinite(weight)) throw Failure("a layer weight must be finite");
    // The first layer is the ground that the others lie on.
    if (layer > 0) _layers[layer].Weight = std::clamp(weight, 0.0f, 1.0f);
}

// Null for -1 or an index out of range, which ClipOf, Length and StateSpeed turn into no clip, 0
// and 0.
const AnimatorStateDefinition* Animator::StateOf(const Layer& layer, int32_t index) const {
    const auto& states = layer.Definition->states;
    return index >= 0 && index < std::ssize(states) ? &states[index] : nullptr;
}

AnimationClip* Animator::ClipOf(const Layer& layer, int32_t index) const {
    const AnimatorStateDefinition* state = StateOf(layer, index);
    return state && _controller ? _controller->ClipFor(state->motion) : nullptr;
}

float Animator::Length(const Layer& layer, int32_t index) const {
    const AnimationClip* clip = ClipOf(layer, index);
    return clip ? clip->Length() : 0;
}

float Animator::StateSpeed(const Layer& layer, int32_t index) const {
    const AnimatorStateDefinition* state = StateOf(layer, index);
    if (!state) return 0;
    float result = state->speed;
    if (!state->speedParameter.empty()) {
        const Value* value = FindValue(state->speedParameter);
        // A missing parameter or one of another type leaves the state's speed as it is. A speed of
        // 2 with a parameter of 0.5 plays at 1.
        if (value && value->Type == AnimatorParameterType::Float) result *= value->Number;
    }
    return result;
}

int32_t Animator::IndexOf(const Layer& layer, std::string_view name) const {
    const auto& states = layer.Definition->states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return int32_t(i);
    }
    return -1;
}

bool Animator::HasState(int32_t layer, const std::string& name) const {
    return IndexOf(At(layer), name) >= 0;
}

AnimatorStateInfo Animator::InfoOf(const Layer& layer, const Playing& playing) const {
    const AnimatorStateDefinition* state = StateOf(layer, playing.State);
    if (!state) return {};
    const float length = Length(layer, playing.State);
    const AnimationClip* clip = ClipOf(layer, playing.State);
    // Positional initialisation: the order has to match the members of AnimatorStateInfo.
    return {state->name,
            StringToHash(state->name),
            StringToHash(state->tag),
            length > 0 ? playing.Time / length : 0,
            length,
            StateSpeed(layer, playing.State),
            Loops(ModeOf(*state, clip))};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
    const Layer& at = At(layer);
    return InfoOf(at, at.Current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const {
    const Layer& at = At(layer);
    return at.Next.State >= 0 ? InfoOf(at, at.Next) : AnimatorStateInfo();
}

bool Animator::IsInTransition(int32_t layer) const {
    return At(layer).Next.State >= 0;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int32_t layer) const {
    const Layer& at = At(layer);
    std::vector<AnimatorClipInfo> infos;
    const float blend =
        at.Next.State >= 0 && at.FadeLength > 0 ? std::min(at.FadeTime / at.FadeLength, 1.0f) : 0;
    // Lists the current state's clip only, with the share the fade has left it: 0.25 s into a 1 s
    // fade it weighs 0.75.
    if (AnimationClip* clip = ClipOf(at, at.Current.State)) infos.push_back({clip, 1 - blend});
    return infos;
}

// A layer of 0 or more must itself contain the state; a negative one means the first layer that
// does. Either way the returned index is valid, or this throws.
int32_t Animator::ResolveLayer(const std::string& state, int32_t layer) const {
    if (layer >= 0) {
        if (IndexOf(At(layer), state) < 0)
            throw Failure("layer {} of the animator of '{}' has no state '{}'", layer, Name(), state);
        return layer;
    }
    for (size_t i = 0; i < _layers.size(); ++i) {
        if (IndexOf(_layers[i], state) >= 0) return int32_t(i);
    }
    throw Failure("the animator of '{}' has no state '{}'", Name(), state);
}

void Animator::Begin(Layer& layer, int32_t state, float fadeSeconds, float normalizedTime) {
    Playing started;
    started.State = state;
    // With Previous equal to Time, a state that starts partway in reports no root travel for the
    // part it skipped.
    started.Time = started.Previous = normalizedTime * Length(layer, state);
    // Without a fade, or with nothing to fade from, the new state replaces the current one, and a
    // fade in progress is dropped.
    if (fadeSeconds <= 0 || layer.Current.State < 0) {
        layer.Current = std::move(started);
        layer.Next = {};
        return;
    }
    if (layer.Next.State >= 0) layer.Current = std::move(layer.Next);  // An interrupted fade lands at once.
    layer.Next = std::move(started);
    layer.FadeTime = 0;
    layer.FadeLength = fadeSeconds;
}

void Animator::Play(const std::string& state, int32_t layer, float normalizedTime) {
    Build();
    const int32_t index = ResolveLayer(state, layer);
    Begin(_layers[index], IndexOf(_layers[index], state), 0,
          std::isfinite(normalizedTime) ? normalizedTime : 0);
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int32_t layer,
                         float normalizedTime) {
    Build();
    const int32_t index = ResolveLayer(state, layer);
    Layer& at = _layers[index];
    // The duration is a fraction of the current state's length: 0.25 of a 2 s state makes 0.5 s. A
    // current state without a clip has length 0, so the switch is immediate. Passing the resolved
    // index keeps the second lookup on the same layer.
    CrossFadeInFixedTime(state, normalizedDuration * Length(at, at.Current.State), index, normalizedTime);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds, int32_t layer,
                                    float normalizedTime) {
    Build();
    const int32_t index = ResolveLayer(state, layer);
    Begin(_layers[index], IndexOf(_layers[index], state), std::isfinite(seconds) ? seconds : 0,
          std::isfinite(normalizedTime) ? normalizedTime : 0);
}

// Starts over: parameters return to their defaults, layers to their default states, and masks and
// curve targets are looked up again in the current hierarchy.
void Animator::Rebind() {
    _built = false;
    Build();
}

// All conditions must hold, so an empty list is true. Transit and ExitReached decide whether a
// transition without conditions may be taken at all.
bool Animator::Holds(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        const Value* value = FindValue(condition.parameter);
        if (!value) return false;
        const float n = value->Number;
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            if (n == 0) return false;
            break;
        case AnimatorConditionMode::IfNot:
            if (n != 0) return false;
            break;
        case AnimatorConditionMode::Greater:
            if (!(n > condition.threshold)) return false;
            break;
        case AnimatorConditionMode::Less:
            if (!(n < condition.threshold)) return false;
            break;
        case AnimatorConditionMode::Equals:
            if (n != condition.threshold) return false;
            break;
        case AnimatorConditionMode::NotEqual:
            if (n == condition.threshold) return false;
            break;
        }
    }
    return true;
}

bool Animator::ExitReached(const Layer& layer, const AnimatorTransition& transition, float before,
                           float after) const {
    // Without an exit time the conditions alone decide, and a transition that has neither never
    // fires.
    if (!transition.hasExitTime) return !transition.conditions.empty();
    const float length = Length(layer, layer.Current.State);
    // A state without a clip, or with one of no length, counts as finished at once.
    if (!(length > 0)) return true;
    // For an exit time of 0.75 on a 2 s state, a step from 1.4 s to 1.6 s goes from 0.7 to 0.8.
    // Less 0.75, the floor rises from -1 to 0, which marks the crossing.
    const float from = before / length, to = after / length;
    // From 1 on the test stays true once reached, so a transition whose conditions are met later
    // can still leave.
    if (transition.exitTime >= 1) return to >= transition.exitTime;
    // Below 1, the exit time comes round in every loop.
    return std::floor(to - transition.exitTime) > std::floor(from - transition.exitTime) ||
           (from == 0 && transition.exitTime == 0);
}

// Triggers last until a transition that names them is taken. Other parameter types keep their
// values.
void Animator::Consume(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        for (Value& value : _values) {
            if (value.Name == condition.parameter && value.Type == AnimatorParameterType::Trigger)
                value.Number = 0;
        }
    }
}

// Takes at most one transition, the first in list order that fits, with those from any state ahead
// of the current state's own. During a fade none is considered.
void Animator::Transit(Layer& layer, float before, float after) {
    if (layer.Next.State >= 0 || layer.Current.State < 0) return;
    const auto take = [&](const AnimatorTransition& transition) {
        const int32_t destination = IndexOf(layer, transition.destination);
        // An unknown destination leaves the triggers set and lets the next transition try.
        if (destination < 0) return false;
        Consume(transition);
        // Read before Begin, which may replace the current state.
        const float length = Length(layer, layer.Current.State);
        const float fade = transition.hasFixedDuration ? transition.duration : transition.duration * length;
        Begin(layer, destination, fade, transition.offset);
        return true;
    };
    for (const AnimatorTransition& transition : layer.Definition->anyStateTransitions) {
        // Transitions from any state ignore their exit time, so conditions are required here.
        if (transition.conditions.empty() || !Holds(transition)) continue;
        // Without this check a condition that stays true would restart the state again and again.
        if (!transition.canTransitionToSelf && IndexOf(layer, transition.destination) == layer.Current.State)
            continue;
        if (take(transition)) return;
    }
    const AnimatorStateDefinition* state = StateOf(layer, layer.Current.State);
    for (const AnimatorTransition& transition : state->transitions) {
        if (ExitReached(layer, transition, before, after) && Holds(transition) && take(transition)) return;
    }
}

void Animator::Advance(Layer& layer, Playing& playing, float seconds, std::vector<AnimationEvent>& passed) {
    const AnimationClip* clip = ClipOf(layer, playing.State);
    const float before = playing.Previous = playing.Time;
    playing.Time += seconds * StateSpeed(layer, playing.State);
    // Events are gathered only when time moves forward; a paused or backward step passes none.
    if (!clip || clip->events.empty() || !(playing.Time > before)) return;
    const float length = clip->Length();
    const WrapMode mode = ModeOf(*StateOf(layer, playing.State), clip);
    // A step that reaches the end also takes the events from its start onward that lie at the end
    // or later, which the half-open test alone would miss.
    if (!Loops(mode) || !(length > 0)) {
        for (const AnimationEvent& event : clip->events) {
            if (event.time >= before &&
                (event.time < playing.Time || (playing.Time >= length && before < length)))
                passed.push_back(event);
        }
        return;
    }
    const auto first = int64_t(std::floor(before / length)),
               last = int64_t(std::floor(playing.Time / length));
    // Caps the work at four runs when a long step spans many: from run 0 to run 10, only runs 7 to
    // 10 are visited.
    for (int64_t run = std::max(first, last - 3); run <= last; ++run) {
        // Start and end are relative to the run. A step from 1.5 s to 2.5 s on a 2 s clip covers
        // 1.5 to 2 in run 0 and 0 to 0.5 in run 1.
        const float start = std::max(before, float(run) * length) - float(run) * length;
        const float end = std::min(playing.Time, float(run + 1) * length) - float(run) * length;
        for (const AnimationEvent& event : clip->events) {
            if (event.time >= start && (event.time < end || (end >= length && event.time >= length)))
                passed.push_back(event);
        }
    }
}

/// Where the root's own position curves put it at a time of the clip.
Vector3 RootPosition(const AnimationClip& clip, float time, const Vector3& otherwise) {
    Vector3 position = otherwise;
    // Only curves with an empty path drive the root itself. The length of 15 is the prefix of 14
    // characters plus one axis letter; an axis without a curve keeps `otherwise`.
    for (const ClipCurve& curve : clip.curves) {
        if (!curve.path.empty() || !curve.property.starts_with("localPosition.") ||
            curve.property.size() != 15)
            continue;
        const size_t axis = std::string_view("xyz").find(curve.property.back());
        if (axis != std::string_view::npos) position[int(axis)] = curve.Evaluate(time);
    }
    return position;
}

Vector3 Animator::RootTravel(const Layer& layer, const Playing& playing) const {
    const AnimationClip* clip = ClipOf(layer, playing.State);
    if (!clip) return Vector3(0);
    const WrapMode mode = ModeOf(*StateOf(layer, playing.State), clip);
    const float length = clip->Length();
    const auto at = [&](float time) { return RootPosition(*clip, ClipTime(mode, time, length), Vector3(0)); };
    Vector3 travel = at(playing.Time) - at(playing.Previous);
    if (mode == WrapMode::Loop && length > 0) {
        // Wrapping makes the plain difference jump back, so each completed loop adds the clip's
        // full travel. For a steady move of 3 units in 2 s, going from 1.5 s to 2.5 s gives 0.75 -
        // 2.25 + 3 = 1.5.
        const float loops = std::floor(playing.Time / length) - std::floor(playing.Previous / length);
        travel += loops * (RootPosition(*clip, length, Vector3(0)) - RootPosition(*clip, 0, Vector3(0)));
    }
    return travel;
}

void Animator::Update(float seconds) {
    // The layers point into the controller, which may be gone.
    Build();
    if (!_controller || !_machine) return _layers.clear();
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    seconds *= speed;
    std::vector<AnimationEvent> passed;
    Transform& root = GetTransform();
    for (Layer& layer : _layers) {
        if (layer.Current.State < 0) continue;
        // What the last step passed decides first, so that the step that ends a state still shows it.
        Transit(layer, layer.Current.Previous, layer.Current.Time);
        Advance(layer, layer.Current, seconds, passed);
        if (layer.Next.State >= 0) {
            Advance(layer, layer.Next, seconds, passed);
            // The fade runs on the same scaled time as the states, so a `speed` of 0 freezes it
            // too.
            layer.FadeTime += seconds;
            if (layer.FadeTime >= layer.FadeLength) {
                // The next state keeps its time and binding as it becomes current, so the motion
                // goes on without a jump.
                layer.Current = std::move(layer.Next);
                layer.Next = {};
            }
        }
    }

    // Saved before posing, because the root's position curves will overwrite it.
    const Vector3 rootBefore = root.LocalPosition();
    Vector3 travel(0);
    if (applyRootMotion && !_layers.empty() && _layers[0].Current.State >= 0) {
        const Layer& first = _layers[0];
        const float blend = first.Next.State >= 0 && first.FadeLength > 0
                                ? std::clamp(first.FadeTime / first.FadeLength, 0.0f, 1.0f)
                                : 0;
        // Travel is blended with the same weights as the poses, and only the first layer moves the
        // root.
        travel = RootTravel(first, first.Current) * (1 - blend);
        if (first.Next.State >= 0) travel += RootTravel(first, first.Next) * blend;
    }

    for (size_t i = 0; i < _layers.size(); ++i) {
        Layer& layer = _layers[i];
        if (layer.Current.State < 0 || (i > 0 && layer.Weight <= 0)) continue;
        // Each layer has its own mixer, applied before the next layer is sampled, so later layers
        // act on the pose the earlier ones left.
        PoseMixer mixer;
        const float blend = layer.Next.State >= 0 && layer.FadeLength > 0
                                ? std::clamp(layer.FadeTime / layer.FadeLength, 0.0f, 1.0f)
                                : 0;
        const float weight = i == 0 ? 1 : layer.Weight;
        for (Playing* playing : {&layer.Current, &layer.Next}) {
            AnimationClip* clip = ClipOf(layer, playing->State);
            if (!clip) continue;
            // During a fade the two shares add up to the layer's weight: at blend 0.25 and weight
            // 0.8 they are 0.6 and 0.2.
            const float share = (playing == &layer.Current ? 1 - blend : blend) * weight;
            if (share <= 0) continue;
            // Lookups by path are repeated only when the state now plays another clip or the
            // number of curves has changed.
            if (playing->Binding.Clip != clip || playing->Binding.CurveCount != clip->curves.size())
                clip->Bind(root, playing->Binding);
            const WrapMode mode = ModeOf(*StateOf(layer, playing->State), clip);
            clip->Sample(mixer, playing->Binding, ClipTime(mode, playing->Time, clip->Length()), share,
                         &layer.Mask);
        }
        mixer.Apply();
    }
    // Replaces whatever the position curves wrote with the old position plus the travel, turned by
    // the rotation the root has after posing.
    if (applyRootMotion) root.SetLocalPosition(rootBefore + root.LocalRotation() * travel);

    if (passed.empty()) return;
    // Events go out last, as a callee may change states, rebuild the layers or destroy this
    // animator. `passed` holds copies, so it doesn't depend on the clips, and `self` is tested
    // before any member is used.
    const Ref<Animator> self(this);
    SceneObject& object = GetSceneObject();
    for (const AnimationEvent& event : passed) {
        if (!self || IsEnding()) return;
        SendAnimationEvent(object, event);
    }
}

void Animator::StepAll(float deltaTime) {
    // Works on a copy of references, since callbacks may enable, disable or destroy animators and
    // so change the shared list during the loop.
    std::vector<Ref<Animator>> animators(enabledAnimators.begin(), enabledAnimators.end());
    for (Animator* animator : animators) {
        if (animator && animator->IsActiveAndEnabled()) animator->Update(deltaTime);
    }
}

void Animator::Wake() {
    Build();
}

void Animator::OnEnable() {
    // A non-negative index means already listed; a second entry would step the animator twice per
    // frame.
    if (_listIndex >= 0) return;
    _listIndex = int32_t(enabledAnimators.size());
    enabledAnimators.push_back(this);
}

void Animator::OnDisable() {
    if (_listIndex < 0) return;
    Animator* last = enabledAnimators.back();
    // The last entry fills the gap and learns its new index. When this animator is itself the
    // last, the assignments change nothing, and clearing its own index at the end still leaves it
    // unlisted.
    enabledAnimators[_listIndex] = last;
    last->_listIndex = _listIndex;
    enabledAnimators.pop_back();
    _listIndex = -1;
}

void Animator::OnDestroy() {
    // The list holds plain pointers, so the entry must be gone before the object is; OnDisable
    // does nothing if it has already run.
    OnDisable();
}

}  // namespace qel
