#pragma once

#include "engine/pipeline/antialiasing.h"
#include "engine/pipeline/passes.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "engine/pipeline/shadows.h"
#include "framework/render/pipeline/camera_hooks.h"

namespace qel {

/// Anti-aliases the colour target into a texture of its own.
class SMAAPass final : public RenderPass {
public:
    Smaa Method;
    Ref<RenderTexture> Destination;

    explicit SMAAPass(Shader* shader)
        : RenderPass("UI SMAA", PassEvent::BeforePostProcessing), Method(shader) {}
    void Execute(CameraFrame& frame) override {
        Method.Apply(frame, *frame.ColorTarget.Texture, Destination.Get());
    }
};

/// Draws the UI over the picture of the cameras before it, at the target's full size whatever the render
/// scale.
class UIRenderer final : public PipelineRenderer {
public:
    explicit UIRenderer(ForwardRendererData& data);

private:
    void Setup(CameraFrame& frame) override;
    void ChooseTarget(CameraFrame& frame, bool needIntermediate);
    void ReleaseUnusedTempResults();
    void TakeCombineMaterial(const SceneObject& cameraObject);
    void EnqueueScenePicture(CameraFrame& frame, bool needIntermediate);
    void EnqueueGatherer(IAfterRenderStub& gatherer);

    OwnedMaterial m_BlitMaterial, m_SamplingMaterial;
    Ref<Material> m_CombineMaterial;
    bool BlitMatReady = false;

    DrawObjectsPass m_RenderOpaqueForwardPass, m_RenderTransparentForwardPass;
    MainLightShadowPass m_MainLightShadowCasterPass;
    std::optional<CopyColorPass> m_CopyColorPass;
    CopyColorPass m_CopyTransparentColorPass;
    std::optional<SMAAPass> m_SMAAPass;
    FinalBlitPass m_FinalBlitPass;
    CopyColorPass _keepScenePass;  ///< Stands in while there is no combine material.

    /// The intermediate texture of each size, such as "1920x1080", so that UI cameras of different sizes keep
    /// their own. One that no camera has needed for a whole frame goes back to the pool.
    struct TempResult {
        TemporaryTexture Texture;
        int32_t LastFrame = 0;
    };
    std::map<std::string, TempResult> TempResults;
    RenderTexture* TempResultHandle = nullptr;  ///< The current camera's, or none.
    int32_t _frame = -1;
    TemporaryTexture SMAAResultTexture;  ///< Of the current size only.
};

}  // namespace qel
