/*
 * Runs a camera's picture through a chain of effects. The constructor adds the effects whose
 * shaders are set, Setup collects those with work for this camera, and Execute passes the picture
 * from one to the next. Execute relies on the list that Setup left and needs at least one effect
 * in it, so the pass may run only after Setup gave true.
 */
#include "engine/pipeline/post_process.h"

#include "engine/pipeline/antialiasing.h"
#include "engine/pipeline/color_grading.h"
#include "engine/pipeline/depth_of_field.h"
#include "engine/pipeline/temporal.h"

namespace qel {
namespace {

const ShaderId AfterPostProcessId = "_AfterPostProcessTexture";

}  // namespace

PostProcessPass::PostProcessPass(PostProcessData* data)
    : RenderPass("Post-processing", PassEvent::BeforePostProcessing) {
    if (!data) return;
    if (data->distortionInformationPS && data->distortionMergePS)
        Add(EffectOrder::Distortion,
            std::make_unique<Distortion>(data->distortionInformationPS, data->distortionMergePS));
    if (data->TAAPass)
        Add(EffectOrder::TemporalAntialiasing,
            std::make_unique<TemporalAntialiasing>(data->TAAPass, data->BlitPS));
    if (data->radialBlurPS) Add(EffectOrder::RadialBlur, std::make_unique<RadialBlur>(data->radialBlurPS));
    if (data->SmaaShader) Add(EffectOrder::Smaa, std::make_unique<Smaa>(data->SmaaShader));
    if (data->DepthOfFieldShader)
        Add(EffectOrder::DepthOfField, std::make_unique<DepthOfField>(data->DepthOfFieldShader));
    if (data->ColorGradingShader)
        Add(EffectOrder::ColorGrading, std::make_unique<ColorGrading>(data->ColorGradingShader));
    if (data->FxaaShader) Add(EffectOrder::Fxaa, std::make_unique<Fxaa>(data->FxaaShader));
}

bool PostProcessPass::Setup(CameraFrame& frame, bool mayWriteOutput) {
    _writesOutput = mayWriteOutput && frame.IsLastInStack;
    _active.clear();
    // The multimap yields ascending order, so Smaa at 100 comes before DepthOfField at 200; equal
    // orders keep the order in which they were added.
    for (const auto& [order, effect] : _effects) {
        if (effect->Setup(frame)) _active.push_back(effect.get());
    }
    return !_active.empty();
}

void PostProcessPass::Execute(CameraFrame& frame) {
    const TargetDescription description = frame.ColorTarget.Texture->Description().Flat();
    RenderTexture* source = frame.ColorTarget.Texture;
    TemporaryTexture between;
    // With three active effects, two write temporaries and the third writes `result`.
    for (PostEffect* effect : std::span(_active).first(_active.size() - 1)) {
        TemporaryTexture next(description);
        effect->Apply(frame, *source, DrawTarget(next));
        // `between` keeps the newest picture alive for the next effect; the one before it is let
        // go only now, after being read.
        source = between = std::move(next);
    }
    const DrawTarget result =
        _writesOutput ? frame.Output : DrawTarget(&frame.Temporary(AfterPostProcessId, description));
    _active.back()->Apply(frame, *source, result);
    // Later cameras of the stack go on drawing in the colour target, so the result is copied back
    // there.
    if (!frame.IsLastInStack) return Graphics::Blit(result.Texture, frame.ColorTarget.Texture);
    frame.ColorTarget = result;
}

}  // namespace qel
