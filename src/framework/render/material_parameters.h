#pragma once

#include "engine/gfx/renderer.h"

/// Components with which content sets shader state.
namespace qel {

/// Its keywords are on globally while it is enabled.
class EnableGlobalKeyword final : public Component {
public:
    std::vector<std::string> Keywords;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Switches keywords on in a renderer's shared materials whenever it is enabled, and never off.
class EnableKeyword final : public Component {
public:
    Ref<qel::Renderer> Renderer;
    std::vector<std::string> Keywords;

    void Execute() {}

private:
    void OnEnable() override;
};

/// Feeds a shader that plays a sheet of frames by itself. The values reach it, and the animation begins anew,
/// when the component is enabled.
class GPUEffect final : public Component {
public:
    float alphaScale = 1;
    float totalFrame = 0;
    Vector4 uvOffset;    ///< The sheet's offset and scale in the texture.
    float texWidth = 0;  ///< In frames.
    float frameRate = 0;
    Ref<MeshRenderer> renderer;  ///< The object's own when unset.

    void SetData(float alpha, Vector4 sheet, float frames, float width, float rate);

private:
    void OnEnable() override;

    ShaderValues mpb;
};

/// Each frame, tells the renderer's own materials the object's matrix.
class ShaderPropertiesUpdator final : public Component {
    void Start() override;
    void Update() override;

    std::vector<Ref<Material>> mats_cp;
};

/// Gives a skinned hair renderer three more materials: copies of these, with the hair material's values.
class HairMaterialMirror final : public Component {
public:
    Ref<Material> AllBlendPassMat, BackBlendPassMat, FrontBlendPassMat;

private:
    void OnEnable() override { Mirror(); }
    void Start() override { Mirror(); }
    void Mirror();
};

/// Where one renderer of a scene lies in the lightmaps.
struct RendererRef {
    int32_t RendererIndex = 0, LightmapIndex = 0;
    Vector4 LightmapOffsetScale;
    std::string RendererName, RendererPath;
};

}  // namespace qel
