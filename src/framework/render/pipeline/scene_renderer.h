#pragma once

#include "engine/pipeline/forward_renderer.h"
#include "engine/pipeline/render_objects.h"
#include "framework/render/effects/hair.h"

namespace qel {

/// Resolves the main light's shadows once for each pixel, into "_ScreenSpaceShadowmapTexture".
class ScreenSpaceShadowResolvePass final : public RenderPass {
public:
    explicit ScreenSpaceShadowResolvePass(Shader* shader)
        : RenderPass("Screen Space Shadows", PassEvent::BeforePrepasses), _material(shader) {}

    void Execute(CameraFrame& frame) override;

private:
    OwnedMaterial _material;
};

/// Draws the "TerrainWeight" passes of the layer "Ground" into the global "_GlobalTerrainInfo", at half the
/// size that the camera had when the texture was made.
class ExternalRTRenderObjectsPass final : public RenderObjectsPass {
public:
    ExternalRTRenderObjectsPass();
    ~ExternalRTRenderObjectsPass() override { ReleaseTexture(); }

    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;

    /// The global turns null with it.
    void ReleaseTexture() { DestroyNow(_texture); }

private:
    Ref<RenderTexture> _texture;
};

/// The forward renderer with the framework's passes.
class SceneRenderer final : public ForwardRenderer {
public:
    explicit SceneRenderer(ForwardRendererData& data);

private:
    void Setup(CameraFrame& frame) override;
    bool NeedsIntermediate(const CameraFrame& frame) const override;

    DepthPrepass _depthPrepass;
    ScreenSpaceShadowResolvePass _shadowResolve;
    std::optional<ExternalRTRenderObjectsPass> _terrainInfo;
    CopyColorPass _copyTransparent;
    HairPasses _hair;
};

/// The pipeline asset's renderer factory: entry 1 is the UI renderer, and other forward data get a
/// SceneRenderer.
std::unique_ptr<PipelineRenderer> CreateRenderer(RendererData& data, int index);

/// The render-objects passes' hook: asks the camera's IBeforeTransparent.
bool AllowsDepthClear(Camera& camera);

}  // namespace qel
