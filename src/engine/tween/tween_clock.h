#pragma once

#include "engine/tween/easing.h"

#include <cstdint>

namespace qel {

/// What a tween does at its end.
enum class TweenStyle {
    Once,      ///< Stops there.
    Loop,      ///< Starts again from its beginning.
    PingPong,  ///< Turns round and goes back, and so on for ever.
};

/// The timing of one tween: a delay, then a run of `Duration` seconds, forwards or backwards, shaped by an
/// easing curve. It is a plain value, holds nothing and allocates nothing, so that every kind of tween,
/// whatever it moves, shares it.
class TweenClock {
public:
    Ease Method = Ease::Linear;
    TweenStyle Style = TweenStyle::Once;
    float Delay = 0;     ///< Seconds before the first step moves anything.
    float Duration = 1;  ///< Seconds for one run; 0 or less jumps to the end at once.

    /// What one `Advance` did.
    struct Step {
        bool Moved = false;     ///< The delay is over, so the value is to be sampled again.
        bool Finished = false;  ///< A Once tween reached its end in this step.
    };

    /// Moves on by `seconds`. A step that overshoots an end ends exactly there (Once) or carries the rest
    /// into the next run (Loop, PingPong); a run shorter than the step does not spin.
    Step Advance(float seconds);

    /// Starts over: the delay again, and the start of a run in the current direction.
    void Rewind();

    /// Turns the direction and keeps the progress, as when a button's hover tween is left half way.
    void Reverse() { _direction = -_direction; }
    void SetForward(bool forward) { _direction = forward ? 1 : -1; }
    bool IsForward() const { return _direction > 0; }

    /// The progress through the run, from 0 (start) to 1 (end), whatever the direction.
    float Progress() const { return _progress; }
    void SetProgress(float progress);

    /// The progress after easing: what a tween blends its values by.
    float Value() const { return Eased(Method, _progress); }

private:
    float _progress = 0, _waited = 0;
    int8_t _direction = 1;
};

}  // namespace qel
