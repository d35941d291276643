#pragma once

#include "engine/tween/tween_clock.h"
#include "engine/widgets/events/widget_event.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

/// The base of the UI tweens: it moves one value of its own scene object from `from` to `to` on a
/// TweenClock. The tween lives on the object that it moves, so it ends with it.
///
/// It plays while enabled. A Once tween that reaches its end samples the end exactly, disables itself and
/// runs `onFinished`; Loop and PingPong tweens never finish.
class WidgetTweener : public Component {
public:
    Ease method = Ease::Linear;
    TweenStyle style = TweenStyle::Once;
    float delay = 0;
    float duration = 1;
    bool ignoreTimeScale = true;  ///< Plays on while the game's time is slowed or stopped.
    int32_t tweenGroup = 0;       ///< Lets a caller play a few tweens of one object together.

    /// The tween whose `OnFinished` is running, or null.
    static inline Ref<WidgetTweener> Current;

    const std::shared_ptr<WidgetEvent>& OnFinished() const { return _onFinished; }

    /// The progress through a run, from 0 to 1; setting it samples there.
    float TweenFactor() const { return _clock.Progress(); }
    void SetTweenFactor(float factor);
    bool IsForward() const { return _clock.IsForward(); }

    /// Plays from where it stands in the given direction, and enables the tween.
    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }

    /// Turns the direction (in the middle of a run too) and plays.
    void Toggle();

    /// Back to the beginning of the current direction, with the delay again; samples there.
    void ResetToBeginning();

    /// Puts the value at that progress (after easing), as a step would.
    void Sample(float factor, bool finished);

protected:
    WidgetTweener();

    /// Sets the value for an eased factor: `from` at 0, `to` at 1, beyond them for curves that overshoot.
    virtual void OnUpdate(float eased, bool finished) = 0;

    /// Gets or adds a tween of type T on `object`, from its current value to `to`, and plays it. With a
    /// duration of 0 or less the value is set at once.
    template <class T>
    static T& Begin(SceneObject& object, float duration);

    /// Aims a tween that Begin gave at `to`, from the current value.
    template <class T, class Value>
    static T& Aim(T& tween, float duration, Value to);

    void Update() override;

private:
    void SyncClock();
    void Finish();

    TweenClock _clock;
    std::shared_ptr<WidgetEvent> _onFinished = std::make_shared<WidgetEvent>();
};

template <class T>
T& WidgetTweener::Begin(SceneObject& object, float duration) {
    T* tween = object.GetComponent<T>();
    if (!tween) tween = &object.AddComponent<T>();
    tween->duration = duration;
    tween->delay = 0;
    tween->style = TweenStyle::Once;
    tween->_clock.SetForward(true);
    tween->_clock.Rewind();
    tween->SetEnabled(true);
    return *tween;
}

template <class T, class Value>
T& WidgetTweener::Aim(T& tween, float duration, Value to) {
    tween.from = tween.Value();
    tween.to = to;
    if (duration <= 0) tween.Sample(1, true), tween.SetEnabled(false);
    return tween;
}

}  // namespace qel
