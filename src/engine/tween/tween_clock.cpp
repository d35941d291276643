#include "engine/tween/tween_clock.h"

#include <algorithm>
#include <cmath>

namespace qel {

void TweenClock::SetProgress(float progress) {
    _progress = std::isnan(progress) ? 0 : std::clamp(progress, 0.0f, 1.0f);
}

void TweenClock::Rewind() {
    _waited = 0;
    _progress = IsForward() ? 0 : 1;
}

TweenClock::Step TweenClock::Advance(float seconds) {
    Step step;
    if (!(seconds > 0)) seconds = 0;
    if (_waited < Delay) {
        _waited += seconds;
        if (_waited < Delay) return step;
        seconds = _waited - Delay;  // The part of the step after the delay moves the tween.
    }
    step.Moved = true;
    const float runs = Duration > 0 ? seconds / Duration : 1.0f;
    float target = _progress + runs * _direction;

    switch (Style) {
    case TweenStyle::Once:
        // Only the end it runs towards finishes it; standing on the other end is its start.
        if (IsForward() ? target >= 1 : target <= 0) {
            _progress = IsForward() ? 1.0f : 0.0f;
            step.Finished = true;
        } else {
            _progress = std::clamp(target, 0.0f, 1.0f);
        }
        break;
    case TweenStyle::Loop:
        // A run of length 0 would wrap for ever; it rests on its end instead.
        if (Duration <= 0) {
            _progress = IsForward() ? 1.0f : 0.0f;
        } else {
            target -= std::floor(target);
            _progress = target;
        }
        break;
    case TweenStyle::PingPong:
        if (Duration <= 0) {
            _progress = IsForward() ? 1.0f : 0.0f;
            Reverse();
            break;
        }
        // The progress follows a triangle wave over the unbounded target, so a long step bounces as many
        // times as it must, and the direction afterwards is the wave's slope times the way it was going.
        {
            const float folded = std::fmod(std::abs(target), 2.0f);
            _progress = folded <= 1 ? folded : 2 - folded;
            const int slope = (folded < 1) == (target >= 0) ? 1 : -1;
            _direction = static_cast<int8_t>(_direction * slope);
        }
        break;
    }
    return step;
}

}  // namespace qel
