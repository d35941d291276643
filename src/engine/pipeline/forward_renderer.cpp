/*
 * Decides for each camera which passes run, and whether they draw straight into the output or into
 * an intermediate colour texture. Setup first lets the features and the post-processing state
 * their needs, then fixes the colour target, publishes the matrices and enqueues the passes. The
 * matrices and jitter of the last camera with temporal anti-aliasing stay in members, to serve as
 * the previous ones for the next.
 */
#include "engine/pipeline/forward_renderer.h"

#include "engine/gfx/debug_lines.h"

namespace qel {
namespace {

const ShaderId OpaqueTextureId = "_CameraOpaqueTexture";

}  // namespace

// The materials are declared ahead of the passes, so they exist by the time _copyOpaque and
// _finalBlit take them.
ForwardRenderer::ForwardRenderer(ForwardRendererData& data)
    : PipelineRenderer(data), _blit(data.BlitShader), _sampling(data.SamplingShader),
      _postProcess(data.PostProcessing), _data(&data),
      _opaques("Opaques", PassEvent::BeforeOpaques, OpaqueFilter(data.OpaqueLayerMask, data.DefaultStencil)),
      _transparents("Transparents", PassEvent::BeforeTransparents,
                    TransparentFilter(data.TransparentLayerMask, data.DefaultStencil)),
      _copyOpaque("Copy Opaque Color", PassEvent::AfterSkybox, _sampling, _blit), _finalBlit(_blit),
      _motionVectors(data.DefaultStencil) {
    _transparents.ReceivesShadows = data.TransparentsReceiveShadows;
}

bool ForwardRenderer::NeedsIntermediate(const CameraFrame& frame) const {
    // Extra samples in the output do no harm: wanting 1 where it has 4 still draws directly, while
    // wanting 4 where it has 1 does not.
    const TargetDescription &wanted = frame.Description, &own = frame.Output.Texture->Description();
    return frame.StackColor || !frame.IsLastInStack || frame.RenderScale != 1 ||
           wanted.Format != own.Format || wanted.Samples > own.Samples || frame.RequiresDepthTexture ||
           frame.requiresCustomDepthTexture || frame.RequiresOpaqueTexture;
}

void ForwardRenderer::Setup(CameraFrame& frame) {
    // Features and effects go before NeedsIntermediate, because they can raise the flags that it
    // reads, as depth of field does with RequiresDepthTexture.
    const bool hasFeaturePasses = AddFeaturePasses(frame);
    const bool takesColor = frame.Output.Texture->Format() != TextureFormat::Depth;
    const bool hasEffects = takesColor && _postProcess.Setup(frame, _data && _data->WorksWithUI);
    const bool isIntermediate = takesColor && (hasFeaturePasses || hasEffects || NeedsIntermediate(frame));
    frame.ColorTarget =
        isIntermediate ? &frame.RequireStackColor(frame.Description, !frame.ClearsColor) : frame.Output;

    SetCameraMatrices(frame);
    if (frame.TAAOn && frame.Camera->Type == CameraType::Game) Enqueue(_motionVectors);
    _hasMainShadows = _mainShadows.Setup(frame);
    if (_hasMainShadows) Enqueue(_mainShadows);
    if (_additionalShadows.Setup(frame)) Enqueue(_additionalShadows);
    Enqueue(_opaques);
    if (frame.ClearsColor && frame.Camera->Clearing == ClearFlags::Skybox && RenderSettings::Skybox)
        Enqueue(_skybox);
    // Both copies read the intermediate texture. With this class's NeedsIntermediate, either flag
    // forces one, so a request goes unanswered only for a depth-only output.
    if (isIntermediate && frame.RequiresDepthTexture) Enqueue(_copyDepth);
    if (isIntermediate && frame.RequiresOpaqueTexture) {
        _copyOpaque.Setup(OpaqueTextureId, frame.Asset->OpaqueDownsampling);
        Enqueue(_copyOpaque);
    }
    Enqueue(_transparents);
    if (DebugLines::Any() && frame.Camera->Type == CameraType::Game) Enqueue(_debugLines);
    if (hasEffects) Enqueue(_postProcess);
    // Earlier cameras leave their picture in the stack's texture for the next one; only the last
    // brings it to the output, unless the post-processing has written there itself.
    if (isIntermediate && frame.IsLastInStack && !(hasEffects && _postProcess.WritesOutput()))
        Enqueue(_finalBlit);
}

void ForwardRenderer::SetCameraMatrices(CameraFrame& frame) {
    const ShaderId keyword = "JITTERED_PROJ";
    if (!frame.TAAOn || frame.Camera->Type != CameraType::Game)
        return Shader::GlobalKeywords().Set(keyword, false);
    const Matrix4x4 jittered = TemporalJitter::GetJitteredProjectionMatrix(
        frame.Projection, float(frame.Description.Width), float(frame.Description.Height));
    // Identity marks that no jittered camera has come yet. The first one then serves as its own
    // predecessor, so that it shows no false motion.
    const bool isFirst = m_LastGameViewJitteredProjectionMatrix == Matrix4x4(1);
    const Matrix4x4 previous = isFirst ? jittered : m_LastGameViewJitteredProjectionMatrix;
    const Matrix4x4 previousView = isFirst ? frame.View : m_LastGameView_ViewMatrix;
    // Stored only after the previous values have been taken out above.
    m_LastGameViewJitteredProjectionMatrix = jittered;
    m_LastGameView_ViewMatrix = frame.View;
    TemporalJitter::SetJitteredProjectionMatrix(frame.View, previousView, jittered, previous);
    // The resolve takes the jitter out again when it follows a pixel back.
    const Vector2 size(frame.Description.Width, frame.Description.Height),
        jitter = TemporalJitter::Offset() / size;
    // This frame's jitter goes in the first two components and the last one's in the other two,
    // both divided by the picture's size.
    Shader::Globals().SetVector("_TaaJitter", {jitter, isFirst ? jitter : _lastJitter});
    _lastJitter = jitter;
    // Replaced only once the jittered matrix has been derived from it. The shadow setups and the
    // passes that follow see the jittered projection.
    frame.Projection = jittered;
    Shader::GlobalKeywords().Set(keyword, true);
}

}  // namespace qel
