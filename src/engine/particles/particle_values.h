#pragma once

#include "engine/gfx/curves.h"

#include <memory>

namespace qel {

enum class CurveMode { Constant, Curve, TwoCurves, TwoConstants };

/// A number that a particle takes at birth or over its life: a constant, a curve, or a pick between two of
/// either. A particle's own random number in [0, 1) makes the pick, so it stays the same over its life.
struct MinMaxCurve {
    CurveMode mode = CurveMode::Constant;
    float constantMin = 0, constantMax = 0;  ///< The constant is constantMax.
    float curveMultiplier = 1;
    std::shared_ptr<AnimationCurve> curveMin, curveMax;  ///< The curve is curveMax.

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}

    static MinMaxCurve Between(float a, float b);
    static MinMaxCurve OfCurve(float multiplier, std::shared_ptr<AnimationCurve> curve);
    static MinMaxCurve BetweenCurves(float multiplier, std::shared_ptr<AnimationCurve> a,
                                     std::shared_ptr<AnimationCurve> b);

    /// At `time` from 0 to 1 of whatever the curves span.
    float Evaluate(float time, float random) const;

    /// Multiplies what it gives.
    void Scale(float factor);
};

enum class GradientMode { Color, Gradient, TwoGradients, TwoColors, RandomColor };

/// A colour picked the same way; RandomColor picks a point of the gradient at random.
struct MinMaxGradient {
    GradientMode mode = GradientMode::Color;
    Color colorMin{1, 1, 1, 1}, colorMax{1, 1, 1, 1};    ///< The colour is colorMax.
    std::shared_ptr<Gradient> gradientMin, gradientMax;  ///< The gradient is gradientMax.

    MinMaxGradient() = default;
    MinMaxGradient(Color color) : colorMin(color), colorMax(color) {}

    static MinMaxGradient BetweenColors(Color a, Color b);
    static MinMaxGradient OfGradient(std::shared_ptr<Gradient> gradient);

    Color Evaluate(float time, float random) const;
};

/// Smooth noise in [-1, 1] on a lattice of gradients, the same for the same point.
float GradientNoise(Vector3 point);

}  // namespace qel
