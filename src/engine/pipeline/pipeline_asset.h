#pragma once

#include "engine/gfx/settings.h"
#include "engine/pipeline/renderer_data.h"

#include <functional>

namespace qel {

class RenderTexture;

enum class Downsampling { None, Bilinear2x, Box4x, Bilinear4x };
enum class ColorGradingMode { LowDynamicRange, HighDynamicRange };
enum class HairShadowType { Shadowmap, ExpFalloff, DeepOpacity };

struct HairData {
    HairShadowType shadowType;
    int resolution;
    bool supportSoftShadows;
    float blurResolutionScale, blurSize;
};

/// The configurable pipeline: its settings, and a renderer for each of its renderer data. A setting acts from
/// the next camera on.
class PipelineAsset final : public RenderPipeline {
public:
    std::vector<Ref<RendererData>> RendererDataList;
    int DefaultRendererIndex = 0;

    /// The names of the layers 0 to 31, for the passes that draw a named layer.
    std::vector<std::string> LayerNames;

    /// Loaded with the asset, so that Shader::Find knows them.
    std::vector<Ref<Shader>> IncludedShaders;

    /// "_CameraDepthTexture" and "_CameraOpaqueTexture", after the opaque objects and the skybox.
    bool DepthTexture = false, OpaqueTexture = false;
    Downsampling OpaqueDownsampling = Downsampling::None;

    /// "_CameraTransparentTexture", after the transparent objects of scene cameras and of UI cameras.
    bool supportsCameraTransparentTexture = false, supportsUICameraTransparentTexture = false;
    Downsampling transparentDownsampling = Downsampling::None, UITransparentDownsampling = Downsampling::None;

    bool supportsTerrainInfo = false;
    bool enableScreenSpaceShadow = false;

    HairShadowType m_hairShadowType = HairShadowType::Shadowmap;
    int m_hairShadowResolution = 512;
    bool m_hairSupportsSoftShadows = false;
    float m_hairShadowBlurResolutionScale = 0.5f, m_hairShadowBlurSize = 1;

    bool HDR = false;
    int MsaaSampleCount = 1;
    bool MainLightShadows = true, AdditionalLightShadows = false;
    ColorGradingMode GradingMode = ColorGradingMode::LowDynamicRange;

    /// Where each cascade but the last ends, as a share of the shadow distance.
    float Cascade2Split = 0.25f;
    Vector2 Cascade3Split{0.1f, 0.3f};
    Vector3 Cascade4Split{0.067f, 0.2f, 0.467f};

    /// These are brought into their range.
    float RenderScale() const { return _renderScale; }
    void SetRenderScale(float scale) { _renderScale = std::clamp(scale, 0.1f, 4.f); }
    float ShadowDistance() const { return _shadowDistance; }
    void SetShadowDistance(float distance) { _shadowDistance = std::max(distance, 0.f); }
    int MaxAdditionalLights() const { return _maxAdditionalLights; }
    void SetMaxAdditionalLights(int perObject) { _maxAdditionalLights = std::clamp(perObject, 0, 8); }
    int GradingLutSize() const { return _gradingLutSize; }
    void SetGradingLutSize(int size) { _gradingLutSize = std::clamp(size, 16, 65); }

    /// The closest power of two from 256 to 4096.
    int MainShadowResolution() const { return _mainShadowResolution; }
    void SetMainShadowResolution(int texels);
    int AdditionalShadowResolution() const { return _additionalShadowResolution; }
    void SetAdditionalShadowResolution(int texels);

    /// Throws unless it is from 1 to 4.
    int CascadeCount() const { return _cascadeCount; }
    void SetCascadeCount(int count);

    /// Null when the active pipeline is of another kind.
    static PipelineAsset* Active() { return dynamic_cast<PipelineAsset*>(RenderPipeline::Active()); }

    /// Throws instead of giving null.
    static PipelineAsset& RequireActive();

    /// The mask of the layer of that name; 0 when there is none.
    int32_t LayerMask(std::string_view name) const;

    /// An index outside the list, or of an empty entry, stands for the default one.
    RendererData* GetRenderData(int index) const;

    /// Appends it unless it is there already, and gives its index.
    int AddRendererData(RendererData& data);

    /// Does nothing for an index outside the list.
    void RecreateRenderer(int index);

    /// Builds the renderer of an entry, in place of the data's own CreateRenderer.
    static inline std::function<std::unique_ptr<PipelineRenderer>(RendererData&, int index)> RendererFactory;

    void RenderFrame(std::span<const Ref<Camera>> cameras) override;

    /// Without its stack. An overlay camera draws over what its own target shows.
    void RenderCamera(Camera& camera) override { RenderStack(camera, false); }

private:
    struct Built {
        Ref<RendererData> Data;
        std::shared_ptr<PipelineRenderer> Renderer;
    };

    void OnEnd() override { _renderers.clear(); }
    int ResolveIndex(int index) const;
    std::shared_ptr<PipelineRenderer> RendererFor(int index);
    void RenderStack(Camera& base, bool withOverlays);
    void RenderNext(CameraFrame& frame, Camera& camera);
    bool NoteDrawn(RenderTexture& target);

    float _renderScale = 1, _shadowDistance = 50;
    int _maxAdditionalLights = 4, _gradingLutSize = 32, _cascadeCount = 1;
    int _mainShadowResolution = 2048, _additionalShadowResolution = 1024;
    std::vector<Built> _renderers;
    std::vector<int64_t> _drawnTargets;
    int32_t _drawnFrame = 0;
};

}  // namespace qel
