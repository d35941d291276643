#pragma once

#include "engine/base/math.h"
#include "engine/reflect/object.h"

#include <string>
#include <vector>

namespace qel {

/// How a blend moves from one camera to the next over its time.
enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

/// A style and how long it takes. A cut, or a time of 0 or less, switches at once.
struct BlendDefinition {
    BlendStyle Style = BlendStyle::EaseInOut;
    float Time = 2;

    bool IsCut() const { return Style == BlendStyle::Cut || !(Time > 0); }

    /// The share of the incoming camera, 0 to 1, after `elapsed` seconds.
    float Amount(float elapsed) const;
};

/// A blend for one pair of cameras, named by their objects. A name of "*" stands for any camera.
struct CustomBlend {
    std::string From, To;
    BlendDefinition Blend;
};

/// The blends that differ from a brain's default, usually loaded from an asset.
class CameraBlendSettings final : public Object {
public:
    static constexpr const char* AnyCamera = "*";

    std::vector<CustomBlend> CustomBlends;

    /// The blend of the exact pair first, then of any camera to `to`, then of `from` to any; else `fallback`.
    BlendDefinition Find(std::string_view from, std::string_view to, const BlendDefinition& fallback) const;
};

}  // namespace qel
