#pragma once

#include "engine/pipeline/camera_frame.h"
#include "engine/pipeline/render_pass.h"
#include "framework/render/effects/feature_switch.h"

namespace qel {

/// Blurs the picture of the camera tagged "GSBlurCamera" while it renders above full size, before
/// post-processing: a vertical and a horizontal pass, `iteration` times.
class HeroAntiAliasingPass final : public RenderPass {
public:
    Ref<Material> m_VerticalBlurMat, m_HorizontalBlurMat;
    float m_BlurRadius = 0.2f;
    int m_Iteration = 2;

    HeroAntiAliasingPass(Material* vertical, Material* horizontal);
    void Setup(float blurRadius, int iteration) { m_BlurRadius = blurRadius, m_Iteration = iteration; }
    void Execute(CameraFrame& frame) override;
};

class HeroAntiAliasing final : public RendererFeature {
public:
    float blurRadius = 0.2f;
    int iteration = 2;
    Ref<Material> verticalBlurMaterial, horizontalBlurMaterial;
    std::unique_ptr<HeroAntiAliasingPass> heroAntiAliasingPass;

    void AddPasses(PipelineRenderer& renderer, CameraFrame& frame) override;

private:
    void CreatePasses() override;
};

struct CustomCopyDepthSettings {
    int copyOrder = PassEvent::AfterTransparents;
    Ref<Material> copyDepthMaterial;
    int qualityLevel = 0;  ///< 2 for 32-bit depth, 1 for 24, anything else 16.
    float rtScale = 1;
    std::string rtName = "_CustomDepthAttachment";
};

/// Draws the camera's depth, through its material, into the global texture of the settings' name, at their
/// scale and precision. The texture lasts until the camera's stack is drawn.
class CustomCopyDepthPass final : public RenderPass {
public:
    explicit CustomCopyDepthPass(const CustomCopyDepthSettings& settings);
    void Execute(CameraFrame& frame) override;

private:
    CustomCopyDepthSettings _settings;
};

class CustomCopyDepth final : public RendererFeature {
public:
    CustomCopyDepthSettings settings;
    std::unique_ptr<CustomCopyDepthPass> _customCopyDepthPass;

    void AddPasses(PipelineRenderer& renderer, CameraFrame& frame) override;

private:
    void CreatePasses() override { _customCopyDepthPass = std::make_unique<CustomCopyDepthPass>(settings); }
};

/// Copies a camera's picture, reduced, into the global "_MapRangeTexture". The copy stays on loan, and
/// published, until the next one takes its place or the pass ends.
class CopyMapRangeTexPass final : public RenderPass {
public:
    int m_DownSampleScale = 2;

    CopyMapRangeTexPass() : RenderPass("CopyMapRangeTexture", PassEvent::AfterTransparents) {}
    ~CopyMapRangeTexPass() override;

    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;
    void CleanUp(CameraFrame&) override { m_MapRangeTexture = {}; }

private:
    TemporaryTexture m_MapRangeTexture, _published;
};

class CopyMapRangeTexture final : public RendererFeature {
public:
    int downSampleScale = 2;
    std::unique_ptr<CopyMapRangeTexPass> copyMapRangeTexPass;

    void AddPasses(PipelineRenderer& renderer, CameraFrame& frame) override;

private:
    void CreatePasses() override { copyMapRangeTexPass = std::make_unique<CopyMapRangeTexPass>(); }
};

/// What the hero and the depth configurators share: where the feature goes, and the keywords that are
/// switched while it is in effect.
class KeywordConfigurator : public Component {
public:
    int renderPassOrder = PassEvent::AfterOpaques;
    std::string featureName;
    std::string targetFeatureName;
    bool afterTargetFeature = true;
    std::vector<std::string> enabledKeywords, disabledKeywords;

    /// False swaps the two lists.
    void SetKeywordsEnabled(bool enabled) {
        FeatureSwitch::SetKeywords(enabledKeywords, disabledKeywords, enabled);
    }

protected:
    /// Puts the feature into renderer data 0 and switches the keywords on, when there is such data.
    void Insert(RendererFeature& feature);
    void TakeOut(RendererFeature* feature);
};

class HeroAntiAliasingConfigurator final
    : public KeywordConfigurator,
      public FeatureKind<HeroAntiAliasingConfigurator, HeroAntiAliasing> {
public:
    float blurRadius = 0.2f;
    int iteration = 2;
    Ref<Material> verticalBlurMaterial, horizontalBlurMaterial;

    /// The one feature object, under its kind's own name.
    static inline Ref<HeroAntiAliasing>& HeroAntiAliasingRendererInstance = FeatureInstance;

    HeroAntiAliasingConfigurator() { featureName = "HeroAntiAliasing"; }

private:
    void OnEnable() override;
    void OnDisable() override;
};

class CustomDepthConfigurator final : public KeywordConfigurator,
                                      public FeatureKind<CustomDepthConfigurator, CustomCopyDepth> {
public:
    Ref<Material> copyDepthMat;
    std::string textureName = "_CustomDepthTexture";
    int qualityLevel = 0;
    float rtScale = 1;

    /// The one feature object, under its kind's own name.
    static inline Ref<CustomCopyDepth>& CustomDepthRendererInstance = FeatureInstance;

    CustomDepthConfigurator() { featureName = "CustomCopyDepth"; }

private:
    void OnEnable() override;
    void OnDisable() override;
};

class MapRangeConfigurator final : public Component,
                                   public FeatureKind<MapRangeConfigurator, CopyMapRangeTexture> {
public:
    std::string featureName = "CopyMapRangeTexture";
    Ref<Camera> mapRangeCamera;
    Ref<ForwardRendererData> mapRangeRenderer;
    int downSampleScale = 2;
    int m_RendererDataIndex = 0;

    /// The one feature object, under its kind's own name.
    static inline Ref<CopyMapRangeTexture>& CopyMapRangeTextureInstance = FeatureInstance;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qel
