/*
 * Drives one eased value from a clock. Update copies the public settings into the clock, advances
 * it by the frame's time and hands the eased result to OnUpdate. Play and Toggle only turn the
 * clock and enable the component, so the value first moves at the next Update.
 */
#include "engine/tween/widget_tweener.h"

#include "engine/world/time.h"

namespace qel {

WidgetTweener::WidgetTweener() = default;

void WidgetTweener::SyncClock() {
    _clock.Method = method;
    _clock.Style = style;
    _clock.Delay = delay;
    _clock.Duration = duration;
}

void WidgetTweener::SetTweenFactor(float factor) {
    SyncClock();
    _clock.SetProgress(factor);
    Sample(_clock.Progress(), false);
}

void WidgetTweener::Play(bool forward) {
    _clock.SetForward(forward);
    SetEnabled(true);
}

void WidgetTweener::Toggle() {
    _clock.Reverse();
    SetEnabled(true);
}

void WidgetTweener::ResetToBeginning() {
    SyncClock();
    _clock.Rewind();
    Sample(_clock.Progress(), false);
}

void WidgetTweener::Sample(float factor, bool finished) {
    // A copy of the clock does the easing, so sampling leaves the real progress alone.
    TweenClock probe = _clock;
    probe.SetProgress(factor);
    OnUpdate(probe.Value(), finished);
}

void WidgetTweener::Update() {
    SyncClock();
    const float seconds = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const TweenClock::Step step = _clock.Advance(seconds);
    if (!step.Moved) return;
    OnUpdate(_clock.Value(), step.Finished);
    if (step.Finished) Finish();
}

void WidgetTweener::Finish() {
    // Disabled before the event, so a handler that plays the tween again leaves it enabled.
    SetEnabled(false);
    const Ref<WidgetTweener> before = Current;
    Current = Ref<WidgetTweener>(this);
    _onFinished->Execute();
    Current = before;
}

}  // namespace qel
