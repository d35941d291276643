#pragma once

#include "engine/pipeline/passes.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "engine/pipeline/post_process.h"
#include "engine/pipeline/shadows.h"
#include "engine/pipeline/temporal.h"

namespace qel {

/// Shadow maps, opaque objects, the skybox, the copies, transparent objects and post-processing. It draws
/// straight into the output whenever nothing needs a texture in between.
class ForwardRenderer : public PipelineRenderer {
public:
    explicit ForwardRenderer(ForwardRendererData& data);

protected:
    void Setup(CameraFrame& frame) override;

    /// Whether the camera must be drawn into the stack's own colour texture.
    virtual bool NeedsIntermediate(const CameraFrame& frame) const;

    OwnedMaterial _blit, _sampling;
    PostProcessPass _postProcess;
    bool _hasMainShadows = false;  ///< For the camera that was set up last.

private:
    /// Jitters the projection of a camera with temporal anti-aliasing, and publishes it with the last one.
    void SetCameraMatrices(CameraFrame& frame);

    /// Of the last camera with temporal anti-aliasing; identity while there was none. One set for all
    /// cameras.
    Matrix4x4 m_LastGameViewJitteredProjectionMatrix{1}, m_LastGameView_ViewMatrix{1};
    Vector2 _lastJitter{0, 0};

    Ref<ForwardRendererData> _data;
    MainLightShadowPass _mainShadows;
    AdditionalLightsShadowPass _additionalShadows;
    DrawObjectsPass _opaques, _transparents;
    SkyboxPass _skybox;
    CopyDepthPass _copyDepth;
    CopyColorPass _copyOpaque;
    DebugLinesPass _debugLines;
    FinalBlitPass _finalBlit;
    MotionVectorPass _motionVectors;
};

}  // namespace qel
