#pragma once

#include "engine/gfx/shader.h"

namespace qel {

/// Queues up to the last opaque one are drawn sorted by state, later ones from back to front.
namespace RenderQueue {
constexpr int Geometry = 2000, AlphaTest = 2450, LastOpaque = 2500, Transparent = 3000;
}

/// A shader with values and keywords. Without a shader it draws the error colour.
class Material final : public Object {
public:
    ShaderValues Values;
    KeywordSet Keywords;
    std::map<std::string, std::string> Tags;  ///< Take the place of the shader's.
    int QueueOverride = -1;                   ///< Below 0, the shader's queue holds.

    explicit Material(Shader* shader = nullptr);

    /// A shared material that cannot be destroyed. It, and its copies, take whichever shader of that name is
    /// loaded, so they outlast a restart.
    static Material& Default(std::string_view shaderName);

    /// A material of one of the engine's own small shaders, made on first use and never destroyed.
    static Material& BuiltIn(Ref<Material>& kept, std::string_view shaderText);

    Shader* GetShader() const { return _shader ? _shader.Get() : FindDefaultShader(); }
    void SetShader(Shader* shader) { _shader = shader, _defaultShader = {}; }
    Shader& DrawnShader() const { return GetShader() ? *_shader : Shader::Error(); }

    int Queue() const { return QueueOverride >= 0 ? QueueOverride : DrawnShader().ActiveTechnique().Queue; }

    /// Empty when there is none.
    std::string_view GetTag(const std::string& name) const;

    /// Whether the shader declares it.
    bool HasProperty(ShaderId id) const;

    /// Its own value, or else the shader's default.
    const ShaderValues::Value* Find(ShaderId id) const;

    const std::vector<Shader::Pass>& Passes() const { return DrawnShader().ActiveTechnique().Passes; }

    /// Throws for a pass that the shader does not have. A broken shader has its error colour for every pass.
    const Shader::Pass& PassAt(int index) const;

    /// -1 when no pass has the name.
    int FindPass(std::string_view name) const;

    /// Cameras skip the passes whose tag is switched off.
    void SetPassEnabled(ShaderId tag, bool enabled) { _disabledPasses.Set(tag, !enabled); }
    bool IsPassEnabled(ShaderId tag) const { return !_disabledPasses.Has(tag); }

    /// Takes over the values and keywords, but not the shader.
    void CopyPropertiesFrom(const Material& other);

    /// Sets the numbers, vectors and colours that both have to a blend of the two.
    void Lerp(const Material& from, const Material& to, float t);

    Material& Clone() const override;

private:
    Shader* FindDefaultShader() const;

    mutable Ref<Shader> _shader;
    std::string_view _defaultShader;
    KeywordSet _disabledPasses;
};

/// The names of a material's main colour and texture.
extern const ShaderId MainColorId, MainTextureId;

}  // namespace qel
