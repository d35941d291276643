/*
 * Registers volume parameters and enabled volumes, and mixes the volumes' settings into one value
 * per parameter for a position. Registration order gives each parameter its index, which also
 * addresses the values in VolumeStack. Reset has to run before Blend, since it sizes that array
 * and sets the initial values that Blend mixes over.
 */
#include "engine/pipeline/volume.h"

#include "engine/base/failure.h"

#include <algorithm>

namespace qel {
namespace {

// A static inside a function is made at its first use, so parameters that are constants in other
// source files can register in whichever order those are initialized.
std::vector<const VolumeParameter*>& Parameters() {
    static std::vector<const VolumeParameter*> parameters;
    return parameters;
}

std::vector<Volume*> volumes;

}  // namespace

VolumeParameter::VolumeParameter(std::string_view effect, std::string_view name, Vector4 initial,
                                 float lowest, float highest, Blending blend)
    : Effect(effect), Name(name), Initial(initial), Lowest(lowest), Highest(highest), Blend(blend),
      Index(Parameters().size()) {
    Parameters().push_back(this);
}

const std::vector<const VolumeParameter*>& VolumeParameter::All() {
    return Parameters();
}

const VolumeParameter& VolumeParameter::Find(std::string_view effect, std::string_view name) {
    for (const VolumeParameter* parameter : All()) {
        if (parameter->Effect == effect && parameter->Name == name) return *parameter;
    }
    throw Failure("there is no volume parameter {}.{}", effect, name);
}

VolumeProfile::Setting& VolumeProfile::At(const VolumeParameter& parameter) {
    // An existing setting stays as it is; a new one starts at the initial value without
    // overriding, so Blend skips it until Overrides is set.
    return Effects[std::string(parameter.Effect)]
        .Settings.try_emplace(&parameter, Setting{parameter.Initial})
        .first->second;
}

Vector4 VolumeProfile::GetValue(const VolumeParameter& parameter) const {
    const auto effect = Effects.find(parameter.Effect);
    const bool isSet = effect != Effects.end() && effect->second.Settings.contains(&parameter);
    return isSet ? effect->second.Settings.at(&parameter).Value : parameter.Initial;
}

void VolumeProfile::SetValue(const VolumeParameter& parameter, Vector4 value) {
    // Cuts toward zero, so 2.7 becomes 2, before the range is applied.
    if (parameter.Blend == VolumeParameter::Stepped) value = glm::trunc(value);
    At(parameter).Value = glm::clamp(value, parameter.Lowest, parameter.Highest);
}

void VolumeProfile::Override(const VolumeParameter& parameter, Vector4 value) {
    SetValue(parameter, value);
    At(parameter).Overrides = true;
}

VolumeProfile& VolumeProfile::Clone() const {
    VolumeProfile& copy = Create<VolumeProfile>();
    copy.SetName(Name());
    copy.Effects = Effects;
    return copy;
}

VolumeProfile& Volume::OwnProfile() {
    // A profile assigned since the last call counts as shared: the former own copy is destroyed
    // with its edits, and the assigned one is cloned.
    if (!SharedProfile || SharedProfile != _ownProfile) {
        Destroy(_ownProfile);
        SharedProfile = _ownProfile = SharedProfile ? &SharedProfile->Clone() : &Create<VolumeProfile>();
    }
    return *_ownProfile;
}

float Volume::InfluenceAt(Vector3 position) const {
    const float weight = std::clamp(Weight, 0.f, 1.f);
    if (IsGlobal) return weight;
    // The clamp finds the box's nearest point, and the offset from it is measured after
    // TransformVector. With Weight 1 and BlendDistance 4, a distance of 1 gives 0.75; with
    // BlendDistance 0, a point outside gives 0 without a division.
    const Vector3 local = GetTransform().InverseTransformPoint(position), half = glm::abs(Size) / 2.f;
    const float distance =
        glm::length(GetTransform().TransformVector(local - glm::clamp(local, -half, half)));
    return distance == 0 ? weight : distance < BlendDistance ? weight * (1 - distance / BlendDistance) : 0;
}

void Volume::OnEnable() {
    volumes.push_back(this);
}

void Volume::OnDisable() {
    std::erase(volumes, this);
}

void VolumeStack::Reset() {
    _values.clear();
    for (const VolumeParameter* parameter : VolumeParameter::All()) _values.push_back(parameter->Initial);
}

void VolumeStack::Blend(Vector3 position, int32_t layerMask) {
    // Ascending, so a higher priority is mixed over the lower ones; the id settles ties the same
    // way for each camera.
    std::ranges::sort(volumes, {},
                      [](const Volume* volume) { return std::pair(volume->Priority, volume->Id()); });
    for (const Volume* volume : volumes) {
        const float influence = volume->InfluenceAt(position);
        if (!volume->SharedProfile || !(layerMask >> volume->GetSceneObject().Layer() & 1) ||
            !(influence > 0))
            continue;
        for (const auto& [name, effect] : volume->SharedProfile->Effects) {
            for (const auto& [parameter, setting] : effect.Settings) {
                if (!effect.IsActive || !setting.Overrides) continue;
                Vector4& value = _values[parameter->Index];
                // From 0, two volumes with value 1 and influence 0.5 give 0.5, then 0.75. A
                // stepped value is taken whole at whatever influence is above 0.
                value = parameter->Blend == VolumeParameter::Stepped
                            ? setting.Value
                            : glm::mix(value, setting.Value, influence);
            }
        }
    }
}

}  // namespace qel
