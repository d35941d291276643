#include "engine/pipeline/forward_renderer.h"

#include "engine/gfx/debug_lines.h"

namespace qel {
namespace {

const ShaderId OpaqueTextureId = "_CameraOpaqueTexture";

}  // namespace

ForwardRenderer::ForwardRenderer(ForwardRendererData& data)
    : PipelineRenderer(data), _blit(data.BlitShader), _sampling(data.SamplingShader),
      _postProcess(data.PostProcessing), _data(&data),
      _opaques("Opaques", PassEvent::BeforeOpaques, OpaqueFilter(data.OpaqueLayerMask, data.DefaultStencil)),
      _transparents("Transparents", PassEvent::BeforeTransparents,
                    TransparentFilter(data.TransparentLayerMask, data.DefaultStencil)),
      _copyOpaque("Copy Opaque Color", PassEvent::AfterSkybox, _sampling, _blit), _finalBlit(_blit) {
    _transparents.ReceivesShadows = data.TransparentsReceiveShadows;
}

bool ForwardRenderer::NeedsIntermediate(const CameraFrame& frame) const {
    const TargetDescription &wanted = frame.description, &own = frame.output.texture->Description();
    return frame.stackColor || !frame.isLastInStack || frame.renderScale != 1 ||
           wanted.format != own.format || wanted.samples > own.samples || frame.requiresDepthTexture ||
           frame.requiresCustomDepthTexture || frame.requiresOpaqueTexture;
}

void ForwardRenderer::Setup(CameraFrame& frame) {
    const bool hasFeaturePasses = AddFeaturePasses(frame);
    const bool takesColor = frame.output.texture->Format() != TextureFormat::Depth;
    const bool hasEffects = takesColor && _postProcess.Setup(frame, _data && _data->WorksWithUI);
    const bool isIntermediate = takesColor && (hasFeaturePasses || hasEffects || NeedsIntermediate(frame));
    frame.color =
        isIntermediate ? &frame.RequireStackColor(frame.description, !frame.clearsColor) : frame.output;

    _hasMainShadows = _mainShadows.Setup(frame);
    if (_hasMainShadows) Enqueue(_mainShadows);
    if (_additionalShadows.Setup(frame)) Enqueue(_additionalShadows);
    Enqueue(_opaques);
    if (frame.clearsColor && frame.camera->Clearing == ClearFlags::Skybox && RenderSettings::Skybox)
        Enqueue(_skybox);
    if (isIntermediate && frame.requiresDepthTexture) Enqueue(_copyDepth);
    if (isIntermediate && frame.requiresOpaqueTexture) {
        _copyOpaque.Setup(OpaqueTextureId, frame.asset->OpaqueDownsampling);
        Enqueue(_copyOpaque);
    }
    Enqueue(_transparents);
    if (DebugLines::Any() && frame.camera->Type == CameraType::Game) Enqueue(_debugLines);
    if (hasEffects) Enqueue(_postProcess);
    if (isIntermediate && frame.isLastInStack && !(hasEffects && _postProcess.WritesOutput()))
        Enqueue(_finalBlit);
}

}  // namespace qel
