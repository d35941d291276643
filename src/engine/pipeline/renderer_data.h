#pragma once

#include "engine/gfx/material.h"

#include <memory>

namespace qel {

struct CameraFrame;
class PipelineRenderer;

/// Adds passes of its own to a renderer. It is known by its name, which is unique within a renderer data.
class RendererFeature : public Object {
public:
    bool IsActive = true;

    /// Builds its passes again from its settings.
    void Refresh() { CreatePasses(); }

    /// For each camera of the renderer while it is active. The colour target is not chosen yet.
    virtual void AddPasses(PipelineRenderer& renderer, CameraFrame& frame) = 0;

private:
    virtual void CreatePasses() = 0;
};

/// What a renderer is built from.
class RendererData : public Object {
public:
    /// While set, the asset builds the renderer anew before it next uses it.
    bool IsChanged = false;

    /// A renderer copies the list when it is built, so a change shows only after RecreateRenderer.
    const std::vector<Ref<RendererFeature>>& Features() const { return m_RendererFeatures; }
    void SetFeatures(std::vector<Ref<RendererFeature>> features);

    RendererFeature* GetFeatureByName(std::string_view name) const;

    /// These two do nothing when the feature's name is taken, or no feature has `targetName`.
    void AddFeature(RendererFeature& feature);
    void InsertFeature(RendererFeature& feature, std::string_view targetName, bool afterTarget);

    void RemoveFeature(RendererFeature& feature);
    void UpdateFeatureIndexMap();

    virtual std::unique_ptr<PipelineRenderer> CreateRenderer() = 0;

private:
    std::vector<Ref<RendererFeature>> m_RendererFeatures;
    std::map<std::string, size_t, std::less<>> m_RendererFeatureIndexMap;
};

/// The shaders of the post-processing effects. An effect without its shader stays off.
class PostProcessData final : public Object {
public:
    Ref<Shader> ColorGradingShader, DepthOfFieldShader, FxaaShader, SmaaShader;

    /// Distortion's two, radial blur's, the plain copy of temporal anti-aliasing and its own.
    Ref<Shader> distortionInformationPS, distortionMergePS, radialBlurPS, BlitPS, TAAPass;
};

class ForwardRendererData final : public RendererData {
public:
    /// The renderer reads these when it is built; SetAndRebuild changes one for a renderer that exists.
    int32_t OpaqueLayerMask = -1, TransparentLayerMask = -1;
    bool TransparentsReceiveShadows = true;
    bool supportTerrainInfo = false;
    StencilState DefaultStencil;
    Ref<PostProcessData> PostProcessing;
    Ref<Shader> BlitShader, SamplingShader, ScreenSpaceShadowShader;

    /// Post-processing writes straight into the camera's target, where UI is drawn next.
    bool WorksWithUI = false;

    /// Temporal anti-aliasing, for the cameras of an asset whose default renderer data this is.
    bool TAA = false;

    template <class T>
    void SetAndRebuild(T ForwardRendererData::*setting, std::type_identity_t<T> value) {
        this->*setting = value;
        IsChanged = true;
    }

    std::unique_ptr<PipelineRenderer> CreateRenderer() override;
};

}  // namespace qel
