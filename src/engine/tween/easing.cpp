#include "engine/tween/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qel {
namespace {

// Four arcs of a falling ball, each lower than the one before, landing on 1.
float Bounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

}  // namespace

float Eased(Ease ease, float t) {
    constexpr float halfPi = std::numbers::pi_v<float> / 2;
    // The ends are exact, so that a finished tween rests on its target and not a rounding away.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::EaseIn: return 1 - std::cos(t * halfPi);
    case Ease::EaseOut: return std::sin(t * halfPi);
    case Ease::EaseInOut: return (1 - std::cos(t * 2 * halfPi)) / 2;
    case Ease::BounceIn: return 1 - Bounce(1 - t);
    case Ease::BounceOut: return Bounce(t);
    }
    return t;
}

}  // namespace qel
