/*
 * Computes how far a camera blend has come and picks the blend for a pair of cameras.
 */
#include "engine/cameras/camera_blend.h"

#include <algorithm>
#include <cmath>

namespace qel {

float BlendDefinition::Amount(float elapsed) const {
    if (IsCut()) return 1;
    // IsCut has ruled out a Time of 0 or less, so the divisor is positive. With Time 2, 0.5
    // seconds give t = 0.25: EaseInOut yields 0.156, EaseIn 0.063, EaseOut 0.438.
    const float t = std::clamp(elapsed / Time, 0.0f, 1.0f);
    switch (Style) {
    case BlendStyle::Cut: return 1;
    case BlendStyle::EaseInOut: return t * t * (3 - 2 * t);
    case BlendStyle::EaseIn: return t * t;
    case BlendStyle::EaseOut: return 1 - (1 - t) * (1 - t);
    case BlendStyle::HardIn: return t * t * t;
    case BlendStyle::HardOut: return 1 - (1 - t) * (1 - t) * (1 - t);
    case BlendStyle::Linear: return t;
    }
    return t;
}

BlendDefinition CameraBlendSettings::Find(std::string_view from, std::string_view to,
                                          const BlendDefinition& fallback) const {
    const auto find = [&](std::string_view a, std::string_view b) -> const CustomBlend* {
        const auto found = std::ranges::find_if(
            CustomBlends, [&](const CustomBlend& c) { return c.From == a && c.To == b; });
        return found == CustomBlends.end() ? nullptr : &*found;
    };
    // The first match that is not null wins; among entries for the same pair, the earlier one in
    // the list does.
    for (const CustomBlend* match : {find(from, to), find(AnyCamera, to), find(from, AnyCamera)}) {
        if (match) return match->Blend;
    }
    return fallback;
}

}  // namespace qel
