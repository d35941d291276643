/*
 * Looks up forward renderer data in the active pipeline asset and edits its feature list; adding
 * has the renderer built anew, removing does not. The keyword and camera helpers stand apart and
 * touch no asset.
 */
#include "framework/render/effects/feature_switch.h"

#include "engine/base/text.h"
#include "engine/pipeline/pipeline_asset.h"

namespace qel::FeatureSwitch {

ForwardRendererData* ForwardData(int index) {
    PipelineAsset* asset = PipelineAsset::Active();
    // The signed std::ssize keeps the comparison with `index` free of unsigned conversion.
    if (!asset || index < 0 || index >= std::ssize(asset->RendererDataList)) return nullptr;
    return dynamic_cast<ForwardRendererData*>(asset->RendererDataList[index].Get());
}

bool Add(RendererFeature& feature, int index, std::string_view targetName, bool afterTarget) {
    ForwardRendererData* data = ForwardData(index);
    if (!data) return false;
    if (targetName.empty())
        data->AddFeature(feature);
    else
        data->InsertFeature(feature, targetName, afterTarget);
    // `Active()` needs no null test here, since `ForwardData` has just found data in that asset.
    PipelineAsset::Active()->RecreateRenderer(index);
    return true;
}

void Remove(RendererFeature* feature, int index) {
    ForwardRendererData* data = ForwardData(index);
    if (data && feature) data->RemoveFeature(*feature);
}

void SetKeywords(const std::vector<std::string>& on, const std::vector<std::string>& off, bool enabled) {
    for (const std::string& name : on) {
        if (!name.empty()) Shader::GlobalKeywords().Set(ShaderId(name), enabled);
    }
    // Runs second, so a name in both lists ends with this loop's value: off when `enabled` is
    // true.
    for (const std::string& name : off) {
        if (!name.empty()) Shader::GlobalKeywords().Set(ShaderId(name), !enabled);
    }
}

bool IsUICamera(const Camera& camera) {
    return Text::Contains(camera.GetSceneObject().Tag, "UI");
}

}  // namespace qel::FeatureSwitch
