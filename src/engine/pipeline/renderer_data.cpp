/*
 * Keeps an ordered list of features and a map from each name to its position, which must agree
 * after every edit. Appending adds one entry, while inserting and removing shift later positions
 * and so rebuild the map.
 */
#include "engine/pipeline/renderer_data.h"

#include "engine/pipeline/forward_renderer.h"

namespace qel {

void RendererData::SetFeatures(std::vector<Ref<RendererFeature>> features) {
    m_RendererFeatures = std::move(features);
    UpdateFeatureIndexMap();
}

void RendererData::UpdateFeatureIndexMap() {
    // Nulls go first because the loop calls Name() on each entry. If a name occurs twice, the
    // later position wins.
    std::erase(m_RendererFeatures, nullptr);
    m_RendererFeatureIndexMap.clear();
    for (size_t i = 0; i < m_RendererFeatures.size(); ++i)
        m_RendererFeatureIndexMap[m_RendererFeatures[i]->Name()] = i;
}

RendererFeature* RendererData::GetFeatureByName(std::string_view name) const {
    const auto found = m_RendererFeatureIndexMap.find(name);
    return found == m_RendererFeatureIndexMap.end() ? nullptr : m_RendererFeatures[found->second].Get();
}

void RendererData::AddFeature(RendererFeature& feature) {
    if (GetFeatureByName(feature.Name())) return;
    // The size before the append is the new feature's index, so this line must come first.
    m_RendererFeatureIndexMap[feature.Name()] = m_RendererFeatures.size();
    m_RendererFeatures.emplace_back(&feature);
}

void RendererData::InsertFeature(RendererFeature& feature, std::string_view targetName, bool afterTarget) {
    if (GetFeatureByName(feature.Name()) || !GetFeatureByName(targetName)) return;
    // The bool adds 0 or 1: with the target at 2, the feature lands at 2, before it, or at 3,
    // after it.
    const size_t place = m_RendererFeatureIndexMap.find(targetName)->second + afterTarget;
    m_RendererFeatures.emplace(m_RendererFeatures.begin() + place, &feature);
    UpdateFeatureIndexMap();
}

void RendererData::RemoveFeature(RendererFeature& feature) {
    const auto found = std::find(m_RendererFeatures.begin(), m_RendererFeatures.end(), &feature);
    if (found != m_RendererFeatures.end()) m_RendererFeatures.erase(found);
    UpdateFeatureIndexMap();
}

std::unique_ptr<PipelineRenderer> ForwardRendererData::CreateRenderer() {
    return std::make_unique<ForwardRenderer>(*this);
}

}  // namespace qel
