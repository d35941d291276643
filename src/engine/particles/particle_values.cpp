/*
 * Turns particle settings into plain numbers and colours, and computes the lattice noise. Both
 * Evaluate methods choose by mode and read their curves and gradients through CurveAt and
 * GradientAt, which clamp the time and give a fallback for a missing object. Time moves along a
 * curve or gradient, while the random number picks between two ends or, for RandomColor, a point
 * of the gradient. Nothing here keeps state between calls.
 */
#include "engine/particles/particle_values.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

// Stretches 0 to 1 over the span of the keys: a curve keyed from 2 to 6 is read at 3 for time
// 0.25. This takes the first and last keys as the earliest and latest, and the empty check has to
// come before front() and back().
float CurveAt(const std::shared_ptr<AnimationCurve>& curve, float time) {
    if (!curve || curve->Length() == 0) return 0;
    const auto& keys = curve->Keys();
    const float start = keys.front().time, end = keys.back().time;
    return curve->Evaluate(start + (end - start) * std::clamp(time, 0.f, 1.f));
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color GradientAt(const std::shared_ptr<Gradient>& gradient, float time) {
    return gradient ? gradient->Evaluate(std::clamp(time, 0.f, 1.f)) : Color{1, 1, 1, 1};
}

}  // namespace

MinMaxCurve MinMaxCurve::Between(float a, float b) {
    MinMaxCurve curve;
    curve.mode = CurveMode::TwoConstants;
    curve.constantMin = a;
    curve.constantMax = b;
    return curve;
}

MinMaxCurve MinMaxCurve::OfCurve(float multiplier, std::shared_ptr<AnimationCurve> curve) {
    MinMaxCurve made;
    made.mode = CurveMode::Curve;
    made.curveMultiplier = multiplier;
    made.curveMax = std::move(curve);
    return made;
}

MinMaxCurve MinMaxCurve::BetweenCurves(float multiplier, std::shared_ptr<AnimationCurve> a,
                                       std::shared_ptr<AnimationCurve> b) {
    MinMaxCurve made = OfCurve(multiplier, std::move(b));
    // OfCurve leaves the mode at Curve, so the mode is set after it.
    made.mode = CurveMode::TwoCurves;
    made.curveMin = std::move(a);
    return made;
}

float MinMaxCurve::Evaluate(float time, float random) const {
    switch (mode) {
    case CurveMode::Constant: return constantMax;
    // Between(2, 6) with random 0.25 gives 3; the ends need not be in order.
    case CurveMode::TwoConstants: return constantMin + (constantMax - constantMin) * random;
    case CurveMode::Curve: return CurveAt(curveMax, time) * curveMultiplier;
    case CurveMode::TwoCurves: {
        const float a = CurveAt(curveMin, time), b = CurveAt(curveMax, time);
        return (a + (b - a) * random) * curveMultiplier;
    }
    }
    return 0;
}

// Scales the constants and the multiplier in every mode, but not the curves, which other settings
// may share.
void MinMaxCurve::Scale(float factor) {
    constantMin *= factor;
    constantMax *= factor;
    curveMultiplier *= factor;
}

MinMaxGradient MinMaxGradient::BetweenColors(Color a, Color b) {
    MinMaxGradient made(b);
    made.mode = GradientMode::TwoColors;
    made.colorMin = a;
    return made;
}

MinMaxGradient MinMaxGradient::OfGradient(std::shared_ptr<Gradient> gradient) {
    MinMaxGradient made;
    made.mode = GradientMode::Gradient;
    made.gradientMax = std::move(gradient);
    return made;
}

Color MinMaxGradient::Evaluate(float time, float random) const {
    switch (mode) {
    case GradientMode::Color: return colorMax;
    case GradientMode::TwoColors: return Lerp(colorMin, colorMax, random);
    case GradientMode::Gradient: return GradientAt(gradientMax, time);
    case GradientMode::TwoGradients:
        return Lerp(GradientAt(gradientMin, time), GradientAt(gradientMax, time), random);
    case GradientMode::RandomColor: return GradientAt(gradientMax, random);
    }
    return colorMax;
}

float GradientNoise(Vector3 p) {
    const auto hash = [](int x, int y, int z) {
        uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(z) * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return h;
    };
    const auto gradient = [&](int x, int y, int z, Vector3 d) {
        static const Vector3 directions[12] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                                               {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
                                               {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
        return glm::dot(directions[hash(x, y, z) % 12], d);
    };
    // floor, not a bare cast, keeps f from going negative below zero: -0.25 lies in cell -1 with f
    // 0.75.
    const Vector3 cell = glm::floor(p), f = p - cell;
    const int x = int(cell.x), y = int(cell.y), z = int(cell.z);
    // The weight has zero slope at 0 and 1, so neighbouring cells join without a crease.
    const Vector3 u = f * f * f * (f * (f * 6.f - 15.f) + 10.f);
    float corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i steps in x, bit 1 in y and bit 2 in z, so corner 5 is (1, 0, 1) and pairs
        // such as 0 and 1 differ in x alone.
        const int dx = i & 1, dy = (i >> 1) & 1, dz = (i >> 2) & 1;
        corners[i] = gradient(x + dx, y + dy, z + dz, f - Vector3(float(dx), float(dy), float(dz)));
    }
    const auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    const float x00 = mix(corners[0], corners[1], u.x), x10 = mix(corners[2], corners[3], u.x);
    const float x01 = mix(corners[4], corners[5], u.x), x11 = mix(corners[6], corners[7], u.x);
    return std::clamp(mix(mix(x00, x10, u.y), mix(x01, x11, u.y), u.z), -1.f, 1.f);
}

}  // namespace qel
