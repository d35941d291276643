/*
 * Sets the rendering defaults: plain scene settings, and the pipeline asset with its
 * post-processing data.
 */
#include "framework/render/pipeline_setup.h"

#include "engine/pipeline/pipeline_asset.h"
#include "framework/resources/res_manager.h"

namespace qel {

void ResetRenderSettings() {
    RenderSettings::Fog = false;
    RenderSettings::Ambient = AmbientMode::Flat;
    RenderSettings::AmbientSkyColor = {0.6f, 0.6f, 0.6f, 1};
}

void ReloadPipeline() {
    // Their references are kept until the next reset.
    const Ref<PostProcessData> postProcessing =
        ResManager::LoadAsset<PostProcessData>("pipeline/post_processing.asset");
    PipelineAsset* asset = ResManager::LoadAsset<PipelineAsset>("pipeline/default.asset");
    if (!asset) return;
    // The data goes in before the asset becomes active below. Render data of another type is left
    // alone, and the asset is activated all the same.
    if (auto* data = dynamic_cast<ForwardRendererData*>(asset->GetRenderData(0)))
        data->SetAndRebuild(&ForwardRendererData::PostProcessing, postProcessing);
    RenderPipeline::Default = QualitySettings::Current().Pipeline = asset;
}

}  // namespace qel
