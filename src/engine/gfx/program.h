#pragma once

#include "engine/gfx/gpu_object.h"
#include "engine/gfx/shader_source.h"
#include "engine/gfx/shader_values.h"

namespace qel {

/// Where a draw or a dispatch finds its values: the first layer that has a name gives it. Layers may be null.
struct ValueLayers {
    std::array<const ShaderValues*, 5> Layers{};

    /// Passes over a texture or buffer that is unset or destroyed.
    const ShaderValues::Value* Find(ShaderId id) const;
    Vector4 GetVector(ShaderId id, Vector4 otherwise = {}) const;
};

/// One pass or kernel, compiled for one choice of its keywords.
class Program {
public:
    /// Bit i of `keywords` stands for the pass's keyword i. Throws a Failure "file:line: message".
    Program(const ShaderSource& source, const ShaderSource::Pass& pass, uint64_t keywords, bool isCompute);

    /// Makes it current, with its uniforms, textures, images and buffers from `values`.
    void Use(const ValueLayers& values) const;

private:
    enum class Role { Numbers, TexelSize, ScaleOffset, MipBias, Sampler, Image, Buffer, BufferCounter };

    struct Input {
        Role Purpose;
        ShaderId Id;
        unsigned Type = 0;
        int Location = 0;  ///< The unit or binding point of what is not numbers.
        int Count = 1;
        const ShaderSource::Property* Declared = nullptr;
    };

    void FindUniforms(const ShaderSource& source);
    void FindBuffers();
    static void BindSampler(const Input& input, Texture* texture);

    GpuObject _program;
    GpuObject _shadowSampler;
    std::vector<Input> _inputs;
};

}  // namespace qel
