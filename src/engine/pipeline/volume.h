#pragma once

#include "engine/base/math.h"
#include "engine/world/scene_object.h"

#include <cfloat>
#include <map>

namespace qel {

/// One setting of one effect that volumes blend. An effect defines its parameters as constants at namespace
/// scope, and that makes them known to profiles, content and scripts.
class VolumeParameter {
public:
    enum Blending { Smooth, Stepped };  ///< Whole numbers, switches and modes jump instead.

    const std::string_view Effect, Name;
    const Vector4 Initial;  ///< A plain number is its x.
    const float Lowest, Highest;
    const Blending Blend;
    const size_t Index;

    VolumeParameter(std::string_view effect, std::string_view name, Vector4 initial, float lowest = -FLT_MAX,
                    float highest = FLT_MAX, Blending blend = Smooth);
    VolumeParameter(std::string_view effect, std::string_view name, float initial, float lowest = -FLT_MAX,
                    float highest = FLT_MAX, Blending blend = Smooth)
        : VolumeParameter(effect, name, Vector4(initial), lowest, highest, blend) {}
    VolumeParameter(const VolumeParameter&) = delete;

    static const std::vector<const VolumeParameter*>& All();

    /// Throws when there is none.
    static const VolumeParameter& Find(std::string_view effect, std::string_view name);
};

/// Settings for some effects. Only a value that overrides, of an effect that is active, counts.
class VolumeProfile final : public Object {
public:
    struct Setting {
        Vector4 Value;
        bool Overrides = false;
    };
    struct Effect {
        bool IsActive = true;
        std::map<const VolumeParameter*, Setting> Settings;
    };

    std::map<std::string, Effect, std::less<>> Effects;

    Vector4 GetValue(const VolumeParameter& parameter) const;

    /// These add the effect when the profile lacks it. SetValue keeps to the range, and leaves it as it is
    /// whether the value overrides.
    void SetValue(const VolumeParameter& parameter, Vector4 value);
    void Override(const VolumeParameter& parameter, Vector4 value);

    VolumeProfile& Clone() const override;

private:
    Setting& At(const VolumeParameter& parameter);
};

/// Applies a profile to the cameras that have post-processing on: everywhere, or within a box.
class Volume final : public Component {
public:
    Ref<VolumeProfile> SharedProfile;
    bool IsGlobal = true;
    Vector3 Size{1};          ///< Of the box, in its object's space.
    float BlendDistance = 0;  ///< How far outside the box it fades out.
    float Weight = 1;
    float Priority = 0;  ///< A higher one is applied later.

    /// First replaces a shared profile by a copy, or none by an empty one, which is destroyed with the
    /// volume.
    VolumeProfile& OwnProfile();

    /// From 0 to 1.
    float InfluenceAt(Vector3 position) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { DestroyNow(_ownProfile); }

    Ref<VolumeProfile> _ownProfile;
};

/// The blend of all volumes at one camera.
class VolumeStack {
public:
    void Reset();
    void Blend(Vector3 position, int32_t layerMask);

    Vector4 Vector(const VolumeParameter& parameter) const { return _values[parameter.Index]; }
    float operator[](const VolumeParameter& parameter) const { return Vector(parameter).x; }

private:
    std::vector<Vector4> _values;
};

}  // namespace qel
