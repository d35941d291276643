/*
 * Plays named clips on a hierarchy: each clip gets a state with its own time, weight and fade, and
 * the states are mixed into one pose per frame. StepAll advances the enabled components, and Pose
 * does the work: it starts queued states, moves time and fades, shares out weight by layer,
 * applies the mix, retires finished states and sends events last. Play, CrossFade, Blend and the
 * queue calls only change the states, which the next Pose acts on. EnsureStates gives clips newly
 * put on the public fields their states, so lookups by name go through it first.
 */
#include "engine/animation/animation.h"

#include "engine/animation/animation_events.h"
#include "engine/base/failure.h"
#include "engine/world/scene_object.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

std::vector<Animation*> enabledAnimations;

/// Stops a run of thousands of loops in one long frame from sending thousands of events.
constexpr int MostRunsWithEvents = 4;

/// The events that a play from `from` to `to` seconds of unwrapped time passes.
void PassedEvents(const AnimationClip& clip, WrapMode mode, float from, float to,
                  std::vector<AnimationEvent>& out) {
    const float length = clip.Length();
    // Time that stands still or runs backwards passes no events, so a clip played in reverse sends
    // none.
    if (clip.events.empty() || !(to > from)) return;
    std::vector<const AnimationEvent*> passed;
    const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0;
    if (!repeats) {
        CollectEvents(clip, from, to, passed);
        // The end is reached, and stays so: what lies on it comes once.
        if (to >= length && from < length) {
            for (const AnimationEvent& event : clip.events) {
                if (event.time >= length) passed.push_back(&event);
            }
        }
    } else {
        const auto first = static_cast<int64_t>(std::floor(from / length));
        const auto last = static_cast<int64_t>(std::floor(to / length));
        // Each run is one pass over the clip. With a length of 2, going from 1.5 to 4.5 covers
        // runs 0 to 2, as 1.5 to 2, 0 to 2 and 0 to 0.5. Going from 0 to 20 would be runs 0 to 10,
        // of which 7 to 10 are kept.
        for (int64_t run = std::max(first, last - MostRunsWithEvents + 1); run <= last; ++run) {
            const float start = std::max(from, float(run) * length) - float(run) * length;
            const float end = std::min(to, float(run + 1) * length) - float(run) * length;
            const bool backwards = mode == WrapMode::PingPong && run % 2 != 0;
            const size_t before = passed.size();
            if (!backwards) {
                CollectEvents(clip, start, end, passed);
                if (end >= length) {
                    for (const AnimationEvent& event : clip.events) {
                        if (event.time >= length) passed.push_back(&event);
                    }
                }
            } else {
                // An odd ping-pong run plays from the end to the start, so its span is mirrored
                // for the lookup and the events found are turned round into the order they are
                // met. Starting at `before` leaves the events of earlier runs in place.
                CollectEvents(clip, length - end, length - start, passed);
                std::reverse(passed.begin() + std::ptrdiff_t(before), passed.end());
            }
        }
    }
    for (const AnimationEvent* event : passed) out.push_back(*event);
}

}  // namespace

void AnimationState::SetTime(float seconds) {
    if (!std::isfinite(seconds)) throw Failure("the time of '{}' must be finite", name);
    _time = seconds;
}

float AnimationState::NormalizedTime() const {
    const float length = Length();
    return length > 0 ? _time / length : 0;
}

void AnimationState::SetNormalizedTime(float fraction) {
    SetTime(fraction * Length());
}

void AnimationState::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) _fading = false;
}

// The walk adds the nodes that exist now; children attached later are not covered.
// RemoveMixingTransform takes out just the one node, with its duplicates, and not what lies below
// it.
void AnimationState::AddMixingTransform(Transform& transform, bool recursive) {
    if (!recursive) {
        _mask.emplace_back(&transform);
        return;
    }
    transform.Walk([&](Transform& node) {
        _mask.emplace_back(&node);
        return true;
    });
}

void AnimationState::RemoveMixingTransform(Transform& transform) {
    std::erase_if(_mask, [&](const Ref<Transform>& m) { return m.Get() == &transform; });
}

WrapMode AnimationState::Mode() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (clip && clip->wrapMode != WrapMode::Default) return clip->wrapMode;
    if (_owner && _owner->wrapMode != WrapMode::Default) return _owner->wrapMode;
    return WrapMode::Once;
}

float AnimationState::ClipTime(float time) const {
    const float length = Length();
    if (!(length > 0)) return 0;
    switch (Mode()) {
    case WrapMode::Loop: {
        const float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    case WrapMode::PingPong: {
        float t = std::fmod(std::abs(time), 2 * length);
        return t > length ? 2 * length - t : t;
    }
    default: return std::clamp(time, 0.0f, length);
    }
}

void AnimationState::FadeTo(float target, float seconds, bool stopWhenFaded) {
    _fadeTarget = target;
    _stopWhenFaded = stopWhenFaded;
    if (seconds <= 0) {
        weight = target;
        _fading = false;
        if (stopWhenFaded && target <= 0) {
            _enabled = false;
            _time = 0;
        }
        return;
    }
    _fading = true;
    _fadeSpeed = std::abs(target - weight) / seconds;
    // The weight is already there, but it is a public field: should it be changed before the next
    // advance, a speed of 0 could never close the gap.
    if (_fadeSpeed == 0) _fadeSpeed = 1 / seconds;
}

bool Animation::IsPlaying() const {
    return std::ranges::any_of(_states, [](const auto& state) { return state->_enabled; });
}

// A queued copy carries a longer name of its own, so it is also found by its clip's name. One
// still waiting is not enabled and does not count.
bool Animation::IsPlaying(const std::string& name) const {
    return std::ranges::any_of(_states, [&](const auto& state) {
        return state->_enabled &&
               (state->name == name || (state->_isQueuedCopy && state->clip && state->clip->Name() == name));
    });
}

void Animation::EnsureStates() {
    const bool first = !std::exchange(_statesMade, true);
    const bool clipChanged = clip.Get() != _seenClip.Get();
    const bool clipsChanged = !std::ranges::equal(
        clips, _seenClips, [](const auto& a, const auto& b) { return a.Get() == b.Get(); });
    if (!first && !clipChanged && !clipsChanged) return;
    // A clip that is put on the fields takes the state of its name, as AddClip would: once, so that a state
    // that RemoveClip took away stays away. At the first look, the default clip comes first.
    const auto adopt = [&](AnimationClip* added) {
        if (!added) return;
        std::shared_ptr<AnimationState> state = FindState(added->Name());
        if (!state) return void(MakeState(*added, added->Name()));
        // At the first look the state comes from the default clip or an earlier entry, which wins
        // over a later clip of the same name. After that the newcomer takes the state over, and
        // its time and weight go on.
        if (first || state->clip.Get() == added) return;
        state->clip = added;
        state->_binding = {};
    };
    if (first || clipChanged) adopt(clip);
    for (const Ref<AnimationClip>& each : clips) {
        const bool seen =
            std::ranges::any_of(_seenClips, [&](const auto& old) { return old.Get() == each.Get(); });
        if (first || !seen) adopt(each);
    }
    _seenClip = clip;
    _seenClips = clips;
}

// Doesn't call EnsureStates, which uses it while the seen clips are still the old ones; GetState
// there would recurse without end.
std::shared_ptr<AnimationState> Animation::FindState(const std::string& name) const {
    for (const auto& state : _states) {
        if (state->name == name && !state->_isQueuedCopy) return state;
    }
    return nullptr;
}

std::shared_ptr<AnimationState> Animation::MakeState(AnimationClip& source, const std::string& name) {
    auto state = std::make_shared<AnimationState>();
    state->name = name;
    state->clip = &source;
    state->_owner = this;
    _states.push_back(state);
    return state;
}

std::shared_ptr<AnimationState> Animation::GetState(const std::string& name) {
    EnsureStates();
    for (const auto& state : _states) {
        if (state->name == name) return state;
    }
    return nullptr;
}

std::shared_ptr<AnimationState> Animation::Require(const std::string& name) {
    auto state = GetState(name);
    if (!state || !state->clip) throw Failure("'{}' has no animation clip '{}'", Name(), name);
    return state;
}

int32_t Animation::GetClipCount() const {
    const_cast<Animation*>(this)->EnsureStates();
    return int32_t(std::ranges::count_if(_states, [](const auto& state) { return !state->_isQueuedCopy; }));
}

AnimationClip* Animation::GetClip(const std::string& name) const {
    const_cast<Animation*>(this)->EnsureStates();
    for (const auto& state : _states) {
        if (state->name == name && !state->_isQueuedCopy) return state->clip;
    }
    return nullptr;
}

void Animation::AddClip(AnimationClip& added, const std::string& name) {
    EnsureStates();
    if (name.empty()) throw Failure("a clip of '{}' needs a name", Name());
    if (auto state = GetState(name)) {
        state->clip = &added;
        state->_binding = {};
        return;
    }
    MakeState(added, name);
}

void Animation::RemoveClip(const std::string& name) {
    // A clip just put on the fields must count as seen first, or the next look would bring its
    // state back.
    EnsureStates();
    std::erase_if(_states, [&](const auto& state) { return state->name == name; });
}

bool Animation::Play() {
    EnsureStates();
    if (!clip) return false;
    return Play(clip->Name());
}

// Waiting queued copies are not enabled, so they are passed over and can still start later. A fade
// length of 0 stops the others within this call.
void Animation::StopOthers(const AnimationState& kept, PlayMode mode, float fadeLength) {
    for (const auto& state : _states) {
        if (state.get() == &kept || !state->_enabled) continue;
        if (mode == PlayMode::StopSameLayer && state->layer != kept.layer) continue;
        state->FadeTo(0, fadeLength, true);
    }
}

bool Animation::Play(const std::string& name, PlayMode mode) {
    const auto state = Require(name);
    StopOthers(*state, mode, 0);
    if (!state->_enabled) state->_time = 0;
    state->_enabled = true;
    state->_queued = false;
    state->FadeTo(1, 0, false);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, PlayMode mode) {
    const auto state = Require(name);
    StopOthers(*state, mode, fadeLength);
    // A state that is already enabled, even one fading out, goes on from its present time and
    // weight, so that a reversed fade does not jump. FadeTo below also clears its stop at the end
    // of the fade.
    if (!state->_enabled) {
        state->_time = 0;
        state->weight = 0;
    }
    state->_enabled = true;
    state->_queued = false;
    state->FadeTo(1, fadeLength, false);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
    const auto state = Require(name);
    if (!state->_enabled) {
        state->_time = 0;
        state->weight = 0;
    }
    state->_enabled = true;
    state->FadeTo(targetWeight, fadeLength, false);
}

std::shared_ptr<AnimationState> Animation::PlayQueued(const std::string& name, QueueMode queue,
                                                      PlayMode mode) {
    return CrossFadeQueued(name, 0, queue, mode);
}

std::shared_ptr<AnimationState> Animation::CrossFadeQueued(const std::string& name, float fadeLength,
                                                           QueueMode queue, PlayMode mode) {
    const auto source = Require(name);
    auto copy = MakeState(*source->clip, name + " - Queued Clone");
    copy->speed = source->speed;
    copy->wrapMode = source->wrapMode;
    copy->layer = source->layer;
    copy->_mask = source->_mask;
    copy->_isQueuedCopy = true;
    copy->_fadeSpeed = fadeLength;  // Until it starts, the fade's length.
    // Also borrowed until the start: true stands for StopAll, and StartQueued turns it back into a
    // mode before FadeTo overwrites it.
    copy->_stopWhenFaded = mode == PlayMode::StopAll;
    copy->_queued = true;
    // Copies that are free to start do so first, this one among them if nothing holds its layer.
    // If it is still waiting, it is forced in below.
    if (queue == QueueMode::PlayNow) StartQueued();
    if (queue == QueueMode::PlayNow && copy->_queued) {
        copy->_queued = false;
        StopOthers(*copy, mode, fadeLength);
        copy->_enabled = true;
        copy->weight = fadeLength > 0 ? 0 : 1;
        copy->FadeTo(1, fadeLength, false);
    }
    return copy;
}

void Animation::StartQueued() {
    for (size_t i = 0; i < _states.size(); ++i) {
        const auto state = _states[i];
        if (!state->_queued) continue;
        // A state that is fading out, with a target of 0, holds nothing back. Of two copies
        // waiting in one layer, the first starts here and its target of 1 then makes the second
        // wait, so they play in the order they were queued.
        const bool othersDone = std::ranges::none_of(_states, [&](const auto& other) {
            return other != state && other->_enabled && !other->_queued && other->layer == state->layer &&
                   other->_fadeTarget > 0;
        });
        if (!othersDone) continue;
        const float fadeLength = state->_fadeSpeed;
        const PlayMode mode = state->_stopWhenFaded ? PlayMode::StopAll : PlayMode::StopSameLayer;
        state->_queued = false;
        StopOthers(*state, mode, fadeLength);
        state->_enabled = true;
        state->_time = 0;
        state->weight = fadeLength > 0 ? 0 : 1;
        state->FadeTo(1, fadeLength, false);
    }
}

void Animation::Stop() {
    EnsureStates();
    std::erase_if(_states, [](const auto& state) { return state->_isQueuedCopy; });
    for (const auto& state : _states) {
        state->SetEnabled(false);
        state->_time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    EnsureStates();
    std::erase_if(_states, [&](const auto& state) {
        return state->_isQueuedCopy && state->clip && state->clip->Name() == name;
    });
    for (const auto& state : _states) {
        if (state->name != name) continue;
        state->SetEnabled(false);
        state->_time = 0;
    }
}

void Animation::Rewind() {
    for (const auto& state : _states) state->_time = 0;
}

void Animation::Rewind(const std::string& name) {
    for (const auto& state : _states) {
        if (state->name == name) state->_time = 0;
    }
}

void Animation::Sample() {
    Pose(false, 0);
}

void Animation::Advance(float seconds) {
    Pose(true, seconds);
}

void Animation::Pose(bool advance, float seconds) {
    EnsureStates();
    // Most players of a crowd stand idle most of the time.
    if (std::ranges::none_of(_states, [](const auto& state) { return state->_enabled || state->_queued; }))
        return;
    // Comes before the time moves, so that a copy starting now gets this frame's seconds too.
    if (advance) StartQueued();
    std::vector<AnimationEvent> passed;
    std::vector<std::shared_ptr<AnimationState>> finished;
    const auto playing = _states;
    for (const auto& state : playing) {
        if (!state->_enabled || state->_queued || !state->clip) continue;
        if (!advance) continue;
        const float before = state->_time;
        state->_time += seconds * state->speed;
        if (state->_fading) {
            const float step = state->_fadeSpeed * seconds;
            const float gap = state->_fadeTarget - state->weight;
            // A step of at least the remaining gap lands exactly on the target, which the
            // comparison below relies on.
            state->weight =
                std::abs(gap) <= step ? state->_fadeTarget : state->weight + std::copysign(step, gap);
            if (state->weight == state->_fadeTarget) {
                state->_fading = false;
                if (state->_stopWhenFaded && state->_fadeTarget <= 0) finished.push_back(state);
            }
        }
        const WrapMode mode = state->Mode();
        PassedEvents(*state->clip, mode, before, state->_time, passed);
        const float length = state->Length();
        if (mode == WrapMode::Once || mode == WrapMode::Default) {
            // Played backwards, a clip ends at 0. Play starts a stopped state at 0, so a backward
            // one needs SetTime after it, or it ends on the first advance.
            if ((state->speed >= 0 && state->_time >= length) || (state->speed < 0 && state->_time <= 0))
                finished.push_back(state);
        }
    }

    // Higher layers come first, and what they leave of the weight goes to the lower ones.
    std::vector<std::pair<AnimationState*, float>> weights, additions;
    std::vector<int32_t> layers;
    const auto blends = [](const AnimationState& state) {
        return state._enabled && !state._queued && state.clip && state.blendMode == AnimationBlendMode::Blend;
    };
    for (const auto& state : _states) {
        if (blends(*state) && state->weight > 0) layers.push_back(state->layer);
        if (state->_enabled && !state->_queued && state->clip &&
            state->blendMode == AnimationBlendMode::Additive && state->weight > 0)
            additions.emplace_back(state.get(), std::min(state->weight, 1.0f));
    }
    std::ranges::sort(layers, std::greater<>());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    float left = 1;
    for (const int32_t layer : layers) {
        float sum = 0;
        for (const auto& state : _states) {
            if (blends(*state) && state->layer == layer) sum += state->weight;
        }
        if (!(sum > 0) || left <= 0) continue;
        // Layer 1 at weight 0.7 leaves 0.3. Two states of 0.5 each in layer 0 sum to 1, are scaled
        // by 0.3 and get 0.15 each. A sum below what is left isn't scaled up.
        const float scale = sum > left ? left / sum : 1;
        for (const auto& state : _states) {
            if (blends(*state) && state->layer == layer && state->weight > 0)
                weights.emplace_back(state.get(), state->weight * scale);
        }
        left -= std::min(sum, left);
    }

    PoseMixer mixer;
    Transform& root = GetTransform();
    const auto bound = [&](AnimationState& state) -> AnimationClip& {
        AnimationClip& played = *state.clip;
        // The binding is made at first use and again when the clip or its number of curves has
        // changed, which covers a clip set directly on the public field.
        if (state._binding.Clip != &played || state._binding.CurveCount != played.curves.size())
            played.Bind(root, state._binding);
        return played;
    };
    for (const auto& [state, weight] : weights) {
        bound(*state).Sample(mixer, state->_binding, state->ClipTime(state->_time), weight, &state->_mask);
    }
    for (const auto& [state, weight] : additions) {
        bound(*state).SampleDifference(mixer, state->_binding, state->ClipTime(state->_time), weight,
                                       &state->_mask);
    }
    mixer.Apply();

    // Waits until the mix is applied, so that the last pose of an ended clip still shows. A state
    // may be listed twice, for its fade and its end, and going through it again changes nothing.
    for (const auto& state : finished) {
        state->SetEnabled(false);
        state->weight = state->_isQueuedCopy ? 0 : state->weight;
        state->_time = 0;
        if (state->_isQueuedCopy) std::erase(_states, state);
    }
    if (passed.empty()) return;
    const Ref<Animation> self(this);
    SceneObject& object = GetSceneObject();
    for (const AnimationEvent& event : passed) {
        // A handler may destroy this component or change its states. The events are local copies,
        // so they outlast that; the rest are dropped once the component is gone or ending.
        if (!self || IsEnding()) return;
        SendAnimationEvent(object, event);
    }
}

void Animation::StepAll(float deltaTime) {
    // Handlers may enable or disable components, which changes the list, so the step runs over a
    // copy. One enabled meanwhile waits for the next frame, and one disabled before its turn is
    // skipped.
    std::vector<Ref<Animation>> animations(enabledAnimations.begin(), enabledAnimations.end());
    for (Animation* animation : animations) {
        if (animation && animation->IsActiveAndEnabled()) animation->Advance(deltaTime);
    }
}

void Animation::Wake() {
    EnsureStates();
}

void Animation::Start() {
    if (playAutomatically && clip) Play(clip->Name());
}

void Animation::OnEnable() {
    if (_listIndex >= 0) return;
    _listIndex = int32_t(enabledAnimations.size());
    enabledAnimations.push_back(this);
}

void Animation::OnDisable() {
    if (_listIndex < 0) return;
    // The last entry fills the gap: taking A from A, B, C leaves C, B, and C's index becomes 0.
    // When this is itself the last entry, the -1 must come after the index is rewritten.
    Animation* last = enabledAnimations.back();
    enabledAnimations[_listIndex] = last;
    last->_listIndex = _listIndex;
    enabledAnimations.pop_back();
    _listIndex = -1;
}

void Animation::OnDestroy() {
    OnDisable();
}

}  // namespace qel
