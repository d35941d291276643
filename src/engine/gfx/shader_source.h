#pragma once

#include "engine/base/math.h"
#include "engine/gfx/render_state.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

enum class ShaderPropertyType { Color, Vector, Float, Texture, Cubemap };

/// A parsed shader file; docs/shaders.md describes the format.
struct ShaderSource {
    static constexpr int MaxInstancedVectors = 32;

    /// On while the instances of a draw differ in their instanced values.
    static constexpr std::string_view PerInstanceKeyword = "_VALUES_PER_INSTANCE";

    struct Property {
        ShaderId Id;
        ShaderPropertyType Type;
        Vector4 Value;  ///< The default. For a texture, the colour that is sampled while none is set.
    };

    /// A value that may differ between the instances of one draw.
    struct InstancedValue {
        ShaderId Id;
        int Vectors;  ///< 4 for a matrix, else 1.
    };

    /// A pass, or a kernel of a compute shader.
    struct Pass {
        std::string Name;
        ShaderId Tag;
        RenderState State;
        std::vector<ShaderId> Keywords;
        std::vector<InstancedValue> Instanced;
        std::string Code;  ///< GLSL for all its stages, told apart by VERTEX and FRAGMENT.
    };

    /// One way to draw the surface. The first whose level of detail is allowed is used.
    struct Technique {
        int Detail = 0;
        int Queue = 2000;
        std::map<std::string, std::string, std::less<>> Tags;
        std::vector<Pass> Passes;
    };

    std::string Name;
    std::vector<Property> Properties;
    std::vector<Technique> Techniques;
    std::vector<std::string>
        Files;  ///< By their numbers in the code's #line directives; its own is the first.

    /// Throws a Failure of the form "file:line: reason". What was read up to there stays, the name too.
    void Parse(std::string_view text, const std::string& fileName);

    /// Offers `text` to every shader's `@include name`.
    static void AddInclude(const std::string& name, std::string text);
};

}  // namespace qel
