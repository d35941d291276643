#pragma once

#include "engine/pipeline/camera_frame.h"
#include "engine/pipeline/render_pass.h"
#include "framework/render/effects/feature_switch.h"

namespace qel {

/// How far and how often both kinds of blur spread the picture, at what reduced size.
struct ScreenBlurTuning {
    int DownSampleNum = 2;
    float BlurSpreadSize = 3;
    int BlurIterations = 1;
    float ColorMultiplier = 1;
};

/// The mask that keeps parts of the picture sharp, and where the result goes.
struct ScreenBlurMasking {
    bool needMask = false;
    Ref<Texture> BlurMask;
    float MaskWeight = 1;
    Vector2 MaskBias{0, 0};
    float MaskScale = 1;
    Ref<RenderTexture> renderTexture;  ///< Takes the result in place of the camera's picture when set.
};

struct ScreenBlurPassSettings : ScreenBlurTuning, ScreenBlurMasking {};

/// The timed effect that the second kind draws over its blur.
struct ScreenBlurEffect {
    bool needEffect = false;
    Vector3 UIPixelNumTopLeftRight{0, 0, 0};  ///< The UI frame: top, left and right, in pixels.
    Ref<Texture> EffectEdgeMask, EffectMaskSampleAndDistortNoise;
    Color RadialBlurColor{1, 1, 1, 1}, DistortColor{0.443f, 0.341f, 0.325f, 1};
};

struct ScreenBlurPass2Settings : ScreenBlurTuning, ScreenBlurMasking, ScreenBlurEffect {};

/// Blurs the camera's picture at a reduced size, in passes 0 to 2 of its shader, and writes it back. The
/// first kind can keep parts sharp through a mask; the second draws a timed effect over the blur (pass 3).
template <class Settings>
class ScreenBlurPassBase : public RenderPass {
public:
    Settings settings;

    ScreenBlurPassBase(std::string name, Settings given, std::string_view shaderName)
        : RenderPass(std::move(name), PassEvent::BeforePostProcessing), settings(std::move(given)),
          _shaderName(shaderName) {}

    void Configure(CameraFrame& frame) override;
    void CleanUp(CameraFrame&) override { RT_A = {}, RT_B = {}, RT_C = {}; }

protected:
    /// The material, made from the shader once the shader cache has it; null until then.
    Material* CurMaterial();

    /// Draws the camera's picture into RT_A, blurred; false when it did not, and nothing must follow.
    bool Blur(CameraFrame& frame);

    /// Into the target texture when there is one, else back over the camera's picture.
    void Finish(CameraFrame& frame, RenderTexture& result);

    TemporaryTexture RT_A, RT_B, RT_C;
    int _width = 0, _height = 0;

private:
    virtual bool NeedsThird() const = 0;

    std::string_view _shaderName;
    Ref<Shader> _shader;
    std::optional<OwnedMaterial> _material;
};

class ScreenBlurPass final : public ScreenBlurPassBase<ScreenBlurPassSettings> {
public:
    explicit ScreenBlurPass(ScreenBlurPassSettings given);
    void Execute(CameraFrame& frame) override;

private:
    bool NeedsThird() const override { return settings.needMask; }
};

class ScreenBlurPass2 final : public ScreenBlurPassBase<ScreenBlurPass2Settings> {
public:
    float Aspect = 1;
    Vector3 UVScaleParameters{1, 0, 1};
    bool isDirty = true;  ///< The effect has not started yet.
    float startTime = 0;

    explicit ScreenBlurPass2(ScreenBlurPass2Settings given);
    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;

private:
    bool NeedsThird() const override { return true; }
};

class ScreenBlurConfigurator;
class ScreenBlurConfigurator2;

/// Adds its pass, before post-processing, while a configurator of its kind is in effect.
class ScreenBlurRendererFeature final : public RendererFeature {
public:
    ScreenBlurPassSettings settings;
    std::unique_ptr<ScreenBlurPass> pass;

    void AddPasses(PipelineRenderer& renderer, CameraFrame& frame) override;

private:
    void CreatePasses() override { pass = std::make_unique<ScreenBlurPass>(settings); }
};

class ScreenBlurRendererFeature2 final : public RendererFeature {
public:
    ScreenBlurPass2Settings settings;
    std::unique_ptr<ScreenBlurPass2> pass;

    /// Also before the pass exists: it then takes the value from the settings when it is made.
    void SetNeedEffect(bool on);
    void AddPasses(PipelineRenderer& renderer, CameraFrame& frame) override;

private:
    void CreatePasses() override { pass = std::make_unique<ScreenBlurPass2>(settings); }
};

/// While enabled, the scene camera's picture is blurred. Lua tunes it through the fields, which take effect
/// at the next enable.
class ScreenBlurConfigurator final : public Component,
                                     public ScreenBlurPassSettings,
                                     public FeatureKind<ScreenBlurConfigurator, ScreenBlurRendererFeature> {
private:
    void OnEnable() override;
    void OnDisable() override;
};

class ScreenBlurConfigurator2 final
    : public Component,
      public ScreenBlurTuning,
      public ScreenBlurMasking,
      public FeatureKind<ScreenBlurConfigurator2, ScreenBlurRendererFeature2> {
public:
    bool needEffect = false;
    Vector3 UIPixelNumTopLeftRight{0, 0, 0};
    Ref<Texture> EffectEdgeMask, EffectMaskSmpleAndDistort;
    Color RadialBlurColor{1, 1, 1, 1}, DistortColor{1, 1, 1, 1};

    bool GetNeedEffect() const { return needEffect; }

    /// Reaches the running pass at once.
    void SetNeedEffect(bool on);

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qel
