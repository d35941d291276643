#pragma once

#include "engine/gfx/shader_id.h"

#include <array>

namespace qel {

/// Materials hold these as numbers, so the values are part of the content format.
enum class CompareFunction {
    Disabled,
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};
enum class StencilOperation {
    Keep,
    Zero,
    Replace,
    Increment,
    Decrement,
    Invert,
    IncrementWrap,
    DecrementWrap
};

/// Replaces the stencil settings of the shaders in a draw while it is enabled.
struct StencilState {
    bool Enabled = false;
    int Reference = 0;
    CompareFunction Compare = CompareFunction::Always;
    StencilOperation Pass = StencilOperation::Keep;
    StencilOperation Fail = StencilOperation::Keep;
    StencilOperation DepthFail = StencilOperation::Keep;
};

/// The fixed-function settings of a shader pass. Each is a number, or is read from a property at each draw.
struct RenderState {
    enum Slot {
        Cull,
        DepthTest,
        DepthWrite,
        BlendSource,
        BlendDestination,
        BlendSourceAlpha,
        BlendDestinationAlpha,
        BlendOperation,
        ColorMask,
        OffsetFactor,
        OffsetUnits,
        StencilReference,
        StencilCompare,
        StencilPass,
        StencilFail,
        StencilDepthFail,
        StencilReadMask,
        StencilWriteMask,
        SlotCount
    };
    using Values = std::array<float, SlotCount>;

    /// Opaque: back faces culled, depth tested and written, no blending, no stencil.
    static constexpr Values Defaults = {2, 4, 1, 1, 0, 1, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 255, 255};

    Values Numbers = Defaults;
    std::array<ShaderId, SlotCount> Properties;
};

}  // namespace qel
