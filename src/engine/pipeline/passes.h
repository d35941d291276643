#pragma once

#include "engine/pipeline/camera_frame.h"
#include "engine/pipeline/render_pass.h"

/// The small passes that renderers are made of.
namespace qel {

/// The pass tags that cameras draw, in their order: "Unlit", which a pass has by default, "Forward",
/// "ForwardOnly" and "LegacyForward".
std::vector<ShaderId> DefaultPassTags();

DrawFilter OpaqueFilter(int32_t layerMask, const StencilState& stencil = {});
DrawFilter TransparentFilter(int32_t layerMask, const StencilState& stencil = {});

class DrawObjectsPass : public RenderPass {
public:
    DrawFilter Filter;
    bool ReceivesShadows = true;

    DrawObjectsPass(std::string name, int event, DrawFilter filter)
        : RenderPass(std::move(name), event), Filter(std::move(filter)) {}

    void Execute(CameraFrame& frame) override;
};

class SkyboxPass final : public RenderPass {
public:
    SkyboxPass() : RenderPass("Skybox", PassEvent::BeforeSkybox) {}
    void Execute(CameraFrame&) override { Graphics::DrawFullscreen(nullptr, RenderSettings::Skybox); }
};

/// Makes "_CameraDepthTexture" ahead of the opaque objects, from those that have a ShadowCaster pass.
class DepthPrepass final : public RenderPass {
public:
    explicit DepthPrepass(int32_t layerMask);
    void Execute(CameraFrame& frame) override;

private:
    DrawFilter _filter;
};

/// Makes "_CameraDepthTexture" from the colour target's depth buffer.
class CopyDepthPass final : public RenderPass {
public:
    CopyDepthPass() : RenderPass("Copy Depth", PassEvent::AfterSkybox) {}
    void Execute(CameraFrame& frame) override;
};

/// Its materials find the source as "_SourceTex" and as "_MainTex". Without them it copies plainly.
class CopyColorPass final : public RenderPass {
public:
    CopyColorPass(std::string name, int event, Material* sampling, Material* copy)
        : RenderPass(std::move(name), event), _sampling(sampling), _copy(copy) {}

    /// Copies the colour target into a texture that it allocates, as the global `destination`.
    void Setup(ShaderId destination, Downsampling downsampling);

    /// Copies `source`, when there is one, over the colour target.
    void Setup(Texture* source);

    void Execute(CameraFrame& frame) override;

private:
    Ref<Material> _sampling, _copy;
    Ref<Texture> _source;
    ShaderId _destination;
    Downsampling _downsampling = Downsampling::None;
};

/// Brings the picture into the output.
class FinalBlitPass final : public RenderPass {
public:
    Ref<Texture> Source;  ///< The colour target when unset.

    explicit FinalBlitPass(Material* blit)
        : RenderPass("Final Blit", PassEvent::AfterRendering + 1), _blit(blit) {}
    void Execute(CameraFrame& frame) override;

private:
    Ref<Material> _blit;
};

class DebugLinesPass final : public RenderPass {
public:
    DebugLinesPass() : RenderPass("Debug Lines", PassEvent::AfterTransparents) {}
    void Execute(CameraFrame&) override;
};

}  // namespace qel
