#pragma once

#include "engine/base/math.h"
#include "engine/reflect/object.h"

#include <vector>

namespace qel {

/// A key of an animation curve: its value at a time, and the slopes on either side of it.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

/// A value over time through its keys, with cubic Hermite segments between them. Before the first key and
/// after the last it holds their values. Evaluated on the CPU; lookup textures carry the samples to shaders.
class AnimationCurve final : public Shared {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// From (t0, v0) to (t1, v1) at an even slope.
    static std::shared_ptr<AnimationCurve> Linear(float t0, float v0, float t1, float v1);
    static std::shared_ptr<AnimationCurve> Constant(float t0, float t1, float value);

    /// Keeps the keys in time order; a key at a time that is already taken replaces that one.
    int AddKey(float time, float value, float inTangent = 0, float outTangent = 0);
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }

    /// Equal keys make equal curves.
    bool operator==(const AnimationCurve& other) const { return _keys == other._keys; }

private:
    std::vector<Keyframe> _keys;
};

struct GradientColorKey {
    Color color;
    float time = 0;
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1, time = 0;
    bool operator==(const GradientAlphaKey&) const = default;
};

/// A colour over a time from 0 to 1, blended linearly between colour keys and, apart, between alpha keys.
/// Without keys it is opaque white.
class Gradient final : public Shared {
public:
    void AddColorKey(Color color, float time);
    void AddAlphaKey(float alpha, float time);
    Color Evaluate(float time) const;

    const std::vector<GradientColorKey>& ColorKeys() const { return _colors; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphas; }

    bool operator==(const Gradient& other) const {
        return _colors == other._colors && _alphas == other._alphas;
    }

private:
    std::vector<GradientColorKey> _colors;
    std::vector<GradientAlphaKey> _alphas;
};

}  // namespace qel
