#pragma once

#include "engine/pipeline/camera_frame.h"
#include "engine/pipeline/render_pass.h"
#include "framework/render/effects/feature_switch.h"

namespace qel {

struct OceanPassSettings {
    int precision = 128;  ///< The transform's size N: 2 to the power of `textureScale`.
    int textureScale = 7;
    float scale1 = 16, scale2 = 256;
    Ref<Material> hTildeMat;            ///< The spectrum: passes 0 and 1.
    Ref<Material> displacementCalcMat;  ///< The transform and the derivatives: passes 3 to 6.
    Vector2 wind{3, 3};
    float amplitude = 1;
    bool calcDisplacement = false;  ///< Also transforms the spectrum of the sideways movement.
    Ref<Texture> butterfly128, butterfly64, butterfly;
    int drawOrder = PassEvent::AfterPrepasses;
};

/// Evaluates the wave spectrum for this moment into "_hTildeTex", and its sideways part into
/// "_hTildeDisplaceTex", both N x N.
class CalcHTildePass final : public RenderPass {
public:
    CalcHTildePass() : RenderPass("Calc H Tilde Pass", PassEvent::AfterPrepasses) {}

    void Setup(const OceanPassSettings& settings);
    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;

private:
    const OceanPassSettings* _settings = nullptr;
    RenderTexture *_hTilde = nullptr, *_hTildeDisplace = nullptr;
};

/// Transforms the spectrum back into heights (and sideways movement) by an inverse fast Fourier transform of
/// butterfly passes over two textures, then derives the displacement and normal textures that the surface
/// samples as "_OceanDisplacement" and "_OceanNormal". The two are made when the pass is built, at the size of
/// that moment, and kept.
class CalcDisplaceTexPass final : public RenderPass {
public:
    explicit CalcDisplaceTexPass(const OceanPassSettings& settings);
    ~CalcDisplaceTexPass() override;

    void Setup(const OceanPassSettings& settings) { _settings = &settings; }
    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;

    /// Rows, then columns; `target` may be `source`.
    void PerformFFT(RenderTexture& source, RenderTexture& target, RenderTexture& ping, RenderTexture& pong);

    RenderTexture* Displacement() const { return _displaceRt; }
    RenderTexture* Normal() const { return _normalRt; }

private:
    const OceanPassSettings* _settings;
    Ref<RenderTexture> _displaceRt, _normalRt;
    RenderTexture *_ping = nullptr, *_pong = nullptr;
};

class OceanRenderer final : public RendererFeature {
public:
    OceanPassSettings settings;
    std::unique_ptr<CalcHTildePass> _hTildePass;
    std::unique_ptr<CalcDisplaceTexPass> _calcDisplaceTexPass;

    /// Takes the configurator's values and the table for the size; false, with an error, without the assets.
    bool RectifySettings();

    void AddPasses(PipelineRenderer& renderer, CameraFrame& frame) override;

private:
    void CreatePasses() override;
};

/// While enabled, the ocean's waves are computed for each camera and its shader keywords are on.
class OceanConfigurator final : public Component, public FeatureKind<OceanConfigurator, OceanRenderer> {
public:
    bool highQuality = true;  ///< N = 128, else 64.
    bool calcDisplacement = false;
    Vector2 wind{3, 3};
    float amplitude = 1;
    float scale1 = 31, scale2 = 256;
    Ref<Texture> butterfly64, butterfly128;
    Ref<Material> hTildeMat, displacementCalcMat;

    /// The one feature object, under its kind's own name.
    static inline Ref<OceanRenderer>& OceanRendererInstance = FeatureInstance;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qel
