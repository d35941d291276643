/*
 * Evaluates animation curves and colour gradients from keys sorted by time. `InsertByTime` is how
 * the code here adds keys, and it keeps their times ascending and distinct; `Locate` relies on
 * that order to find a segment by binary search. Curves blend the segment's ends with a cubic that
 * follows the tangents, gradients blend them linearly.
 */
#include "engine/gfx/curves.h"

#include <algorithm>

namespace qel {
namespace {

// A key at exactly the time of an existing one replaces it, so the number of keys may stay the
// same.
template <class Key>
void InsertByTime(std::vector<Key>& keys, const Key& key) {
    auto at = std::ranges::lower_bound(keys, key.time, {}, &Key::time);
    if (at != keys.end() && at->time == key.time)
        *at = key;
    else
        keys.insert(at, key);
}

/// The segment that holds `time`, as the index of its second key, and where in it `time` lies.
template <class Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float time) {
    // Needs at least two keys. With keys at 0, 1 and 3, time 2 finds index 2 and lies at 0.5. Time
    // 5 finds the end, which the clamp brings back to index 2, at 1.
    const auto after = std::ranges::upper_bound(keys, time, {}, &Key::time);
    const size_t second = std::clamp<size_t>(after - keys.begin(), 1, keys.size() - 1);
    const Key &a = keys[second - 1], &b = keys[second];
    const float span = b.time - a.time;
    return {second, span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f};
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // Inserting one by one accepts keys in any order; of two with the same time, the later one
    // stays.
    for (const Keyframe& key : keys) InsertByTime(_keys, key);
}

std::shared_ptr<AnimationCurve> AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With equal times the second key replaces the first, leaving a single key of value `v1`.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return std::make_shared<AnimationCurve>(
        std::vector<Keyframe>{{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

std::shared_ptr<AnimationCurve> AnimationCurve::Constant(float t0, float t1, float value) {
    return std::make_shared<AnimationCurve>(std::vector<Keyframe>{{t0, value}, {t1, value}});
}

int AnimationCurve::AddKey(float time, float value, float inTangent, float outTangent) {
    InsertByTime(_keys, Keyframe{time, value, inTangent, outTangent});
    // Searches again for the key just placed. The index holds until a key is added before it.
    return static_cast<int>(std::ranges::lower_bound(_keys, time, {}, &Keyframe::time) - _keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (_keys.size() == 1 || time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    const auto [second, t] = Locate(_keys, time);
    const Keyframe &a = _keys[second - 1], &b = _keys[second];
    // A cubic Hermite blend. Tangents are slopes per unit of time, while t runs from 0 to 1, so
    // they are scaled by `span`. From value 0 at time 0 to 4 at time 2 with slopes of 2, time 1
    // gives 0 + 0.5 + 2 - 0.5 = 2.
    const float span = b.time - a.time, t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent +
           (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * b.inTangent;
}

void Gradient::AddColorKey(Color color, float time) {
    // Times beyond the range land on its ends, where a second such key replaces the first.
    InsertByTime(_colors, GradientColorKey{color, std::clamp(time, 0.0f, 1.0f)});
}

void Gradient::AddAlphaKey(float alpha, float time) {
    InsertByTime(_alphas, GradientAlphaKey{alpha, std::clamp(time, 0.0f, 1.0f)});
}

// Without keys the result is opaque white. Colour and alpha have separate key lists, so each is
// located in its own.
Color Gradient::Evaluate(float time) const {
    Color result{1, 1, 1, 1};
    if (_colors.size() == 1) result = _colors[0].color;
    if (_colors.size() > 1) {
        const auto [second, t] = Locate(_colors, time);
        const Color &a = _colors[second - 1].color, &b = _colors[second].color;
        const float u = time <= _colors.front().time ? 0 : t;
        result = {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, 1};
    }
    // A single colour key was copied with its own alpha, which must not count: only alpha keys
    // decide it.
    result.a = 1;
    if (_alphas.size() == 1) result.a = _alphas[0].alpha;
    if (_alphas.size() > 1) {
        const auto [second, t] = Locate(_alphas, time);
        const float u = time <= _alphas.front().time ? 0 : t;
        result.a = _alphas[second - 1].alpha + (_alphas[second].alpha - _alphas[second - 1].alpha) * u;
    }
    return result;
}

}  // namespace qel
