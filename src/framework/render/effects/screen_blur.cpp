/*
 * Blurs the camera's picture shortly before post-processing and writes it back or into a given
 * texture. A configurator copies its settings into a renderer feature on enable, and the feature's
 * pass works from a copy of its own. In each pass Configure allocates the temporary textures,
 * Execute calls Blur, which leaves its result in RT_A, then optionally combines that with the
 * sharp picture in RT_C, and Finish delivers it. When Blur returns false, the rest of Execute is
 * skipped and the picture stays as it was.
 */
#include "framework/render/effects/screen_blur.h"

#include "engine/base/log.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "engine/world/time.h"
#include "framework/resources/shader_cache.h"

namespace qel {
namespace {

const ShaderId DownSampleValueId = "_DownSampleValue", ColorMultiplierId = "_ColorMultiplier",
               BlurMaskId = "_BlurMaskTex", MaskWeightId = "_MaskWeight", MaskBiasId = "_MaskBias",
               MaskScaleId = "_MaskScale", BlurTexId = "_BlurTex", MaskTexId = "_MaskTex",
               NeedEffectId = "_NeedEffect", AspectId = "_Aspect", UVScaleId = "_UVScaleParameters",
               EdgeMaskId = "_EffectEdgeMaskTex", NoiseId = "_EffectMaskSampleAndDistortNoiseTex",
               RadialBlurColorId = "_RadialBlurColor", DistortColorId = "_DistortColor",
               UsingTimeId = "_UsingTime", BlurBackgroundId = "_BlurBackgroundTex";

constexpr int DownSamplePass = 0, VerticalPass = 1, HorizontalPass = 2, CombinePass = 3;

// Prefers the shader already held by the cache and loads by name only when there is none. Any name
// other than ScreenBlur2 selects the first kind's shader.
Shader* HandedOver(std::string_view name) {
    Shader* given = name == ShaderCache::ScreenBlur2 ? ShaderCache::ScreenBlur2Shader.Get()
                                                     : ShaderCache::ScreenBlurShader.Get();
    return given ? given : ShaderCache::LoadShader(name);
}

bool DrawsWithForwardRenderer(const CameraFrame& frame) {
    if (dynamic_cast<const ForwardRendererData*>(frame.Asset->GetRenderData(-1))) return true;
    Log::Error("renderer: the pipeline's default renderer is not the forward renderer");
    return false;
}

}  // namespace

// Looks for the shader again on each call until one is found, so a pass that runs too early simply
// skips its blur and recovers later.
template <class Settings>
Material* ScreenBlurPassBase<Settings>::CurMaterial() {
    if (!_material || !_shader) {
        _shader = HandedOver(_shaderName);
        if (_shader) _material.emplace(_shader.Get());
    }
    return _material ? static_cast<Material*>(*_material) : nullptr;
}

template <class Settings>
void ScreenBlurPassBase<Settings>::Configure(CameraFrame& frame) {
    // Blur clamps the same way; the two must agree, or the spread would not fit the texture size.
    const int shift = std::clamp(settings.DownSampleNum, 0, 12);
    _width = frame.ColorTarget.Area.width;
    _height = frame.ColorTarget.Area.height;
    const TextureFormat format = frame.ColorTarget.Texture->Format();
    // Each step halves the size: 1920 x 1080 with 2 steps gives 480 x 270. The lower bound matters
    // for small pictures or many steps, as 1920 >> 12 is 0.
    const TargetDescription reduced{std::max(_width >> shift, 1), std::max(_height >> shift, 1), format};
    RT_A = TemporaryTexture(reduced);
    RT_B = TemporaryTexture(reduced);
    RT_A->SetName("ScreenBlurA");
    RT_B->SetName("ScreenBlurB");
    // The combined picture keeps the camera's full size, because its unblurred parts must stay
    // sharp.
    if (NeedsThird()) {
        RT_C = TemporaryTexture({_width, _height, format});
        RT_C->SetName("ScreenBlurC");
    }
}

template <class Settings>
bool ScreenBlurPassBase<Settings>::Blur(CameraFrame& frame) {
    if (frame.IsOverlay || frame.Camera->Type == CameraType::Preview || !RT_A) return false;
    if (!DrawsWithForwardRenderer(frame)) return false;
    Material* material = CurMaterial();
    if (!material) return false;
    // Scales the spread down with the texture: 2 steps give 0.25, so a spread of 3 becomes 0.75 in
    // the reduced picture.
    const float s = 1.f / float(1 << std::clamp(settings.DownSampleNum, 0, 12));
    material->Values.SetFloat(DownSampleValueId, settings.BlurSpreadSize * s);
    material->Values.SetFloat(ColorMultiplierId, settings.ColorMultiplier);
    Graphics::Blit(frame.ColorTarget.Texture, RT_A, material, DownSamplePass);
    for (int i = 0; i < settings.BlurIterations; ++i) {
        // Each round reaches one unit further: with 0.75 from above, the rounds use 0.75, 1.75,
        // 2.75 and so on.
        material->Values.SetFloat(DownSampleValueId, float(i) + settings.BlurSpreadSize * s);
        Graphics::Blit(RT_A, RT_B, material, VerticalPass);
        // The second blit returns to RT_A, so the result is there after any number of rounds. With
        // none, it is just the reduced picture.
        Graphics::Blit(RT_B, RT_A, material, HorizontalPass);
    }
    return true;
}

template <class Settings>
void ScreenBlurPassBase<Settings>::Finish(CameraFrame& frame, RenderTexture& result) {
    // With a target texture set, the camera's picture is left untouched.
    if (settings.renderTexture) return Graphics::Blit(&result, settings.renderTexture);
    // The blits before this drew into temporary textures, so the camera's target has to be bound
    // again.
    frame.ColorTarget.Bind();
    Graphics::DrawFullscreen(&result);
}

// The member bodies live in this source file, so both kinds are instantiated here for other units
// to link against.
template class ScreenBlurPassBase<ScreenBlurPassSettings>;
template class ScreenBlurPassBase<ScreenBlurPass2Settings>;

ScreenBlurPass::ScreenBlurPass(ScreenBlurPassSettings given)
    : ScreenBlurPassBase("Screen Blur", std::move(given), ShaderCache::ScreenBlur) {}

void ScreenBlurPass::Execute(CameraFrame& frame) {
    if (!Blur(frame)) return;
    // RT_C is allocated in Configure only if the mask was wanted then. Should needMask be switched
    // on afterwards, this frame falls back to the plain blur.
    if (!settings.needMask || !RT_C) return Finish(frame, *RT_A);
    ShaderValues& values = CurMaterial()->Values;
    values.SetTexture(BlurMaskId, settings.BlurMask);
    values.SetFloat(MaskWeightId, settings.MaskWeight);
    values.SetVector(MaskBiasId, {settings.MaskBias.x, settings.MaskBias.y, 0, 0});
    values.SetFloat(MaskScaleId, settings.MaskScale);
    values.SetTexture(BlurTexId, RT_A);
    // Reads the camera's picture and RT_A together, and writes to RT_C since a texture cannot be
    // read and drawn into in the same blit.
    Graphics::Blit(frame.ColorTarget.Texture, RT_C, CurMaterial(), CombinePass);
    Finish(frame, *RT_C);
}

ScreenBlurPass2::ScreenBlurPass2(ScreenBlurPass2Settings given)
    : ScreenBlurPassBase("Screen Blur 2", std::move(given), ShaderCache::ScreenBlur2) {}

void ScreenBlurPass2::Configure(CameraFrame& frame) {
    // Must come first: it sets the size and creates RT_A, which the lines below read.
    ScreenBlurPassBase::Configure(frame);
    Aspect = float(RT_A->Height()) / float(RT_A->Width());
    const float width = float(_width), height = float(_height);
    const Vector3 frame3 = settings.UIPixelNumTopLeftRight;
    // Maps the area inside the UI frame to the full range. At 1920 x 1080 with top 60 and left and
    // right 100, this gives 1920 / 1720 = 1.116, 100 / 1920 = 0.052 and 1080 / 960 = 1.125. The
    // top margin counts twice, for the bottom too. The lower bound of 1 avoids dividing by zero or
    // less when the margins fill the picture.
    UVScaleParameters = {width / std::max(width - frame3.y - frame3.z, 1.f), frame3.y / width,
                         height / std::max(height - 2 * frame3.x, 1.f)};
}

void ScreenBlurPass2::Execute(CameraFrame& frame) {
    if (!Blur(frame)) return;
    ShaderValues& values = CurMaterial()->Values;
    if (!settings.needEffect) {
        // Rearms the clock, so the effect starts from zero the next time it is on. Only an
        // executed frame does this: switching off and on between two frames does not restart it.
        isDirty = true;
        values.SetFloat(NeedEffectId, 0);
    } else {
        values.SetFloat(NeedEffectId, 1);
        values.SetFloat(AspectId, Aspect);
        values.SetVector(UVScaleId, {UVScaleParameters, 0});
        values.SetTexture(EdgeMaskId, settings.EffectEdgeMask);
        values.SetTexture(NoiseId, settings.EffectMaskSampleAndDistortNoise);
        values.SetColor(RadialBlurColorId, settings.RadialBlurColor);
        values.SetColor(DistortColorId, settings.DistortColor);
        // Only the first frame of the effect stores the start. If that is at 12.5, it passes 0 to
        // the shader, and a frame at 13.0 passes 0.5.
        if (std::exchange(isDirty, false)) startTime = float(Time::Now());
        values.SetFloat(UsingTimeId, float(Time::Now()) - startTime);
    }
    values.SetTexture(BlurBackgroundId, RT_A);
    if (settings.needMask) {
        values.SetTexture(MaskTexId, settings.BlurMask);
        values.SetFloat(MaskWeightId, settings.MaskWeight);
        values.SetVector(MaskBiasId, {settings.MaskBias.x, settings.MaskBias.y, 0, 0});
        values.SetFloat(MaskScaleId, settings.MaskScale);
    } else {
        // The shader's default mask blurs everywhere; one left from before must not stay.
        values.Remove(MaskTexId);
        values.SetFloat(MaskWeightId, 1);
        values.SetFloat(MaskScaleId, 1);
    }
    // RT_C is there in any case, as NeedsThird returns true for this kind; the combine pass runs
    // with or without mask and effect.
    Graphics::Blit(frame.ColorTarget.Texture, RT_C, CurMaterial(), CombinePass);
    Finish(frame, *RT_C);
}

void ScreenBlurRendererFeature::AddPasses(PipelineRenderer& renderer, CameraFrame&) {
    if (ScreenBlurConfigurator::Instance && pass) renderer.Enqueue(*pass);
}

void ScreenBlurRendererFeature2::SetNeedEffect(bool on) {
    // The pass holds a copy of the settings made in CreatePasses, so both have to be written to
    // stay in step.
    settings.needEffect = on;
    if (pass) pass->settings.needEffect = on;
}

void ScreenBlurRendererFeature2::AddPasses(PipelineRenderer& renderer, CameraFrame&) {
    if (ScreenBlurConfigurator2::Instance && pass) renderer.Enqueue(*pass);
}

void ScreenBlurConfigurator::OnEnable() {
    Claim(*this);
    ScreenBlurRendererFeature& feature = Made();
    // Copies just the settings part of the component. This is done before the feature is added, as
    // the pass takes its copy from here.
    feature.settings = *this;
    FeatureSwitch::Add(feature);
}

void ScreenBlurConfigurator::OnDisable() {
    FeatureSwitch::Remove(FeatureInstance);
    Release();
}

void ScreenBlurConfigurator2::SetNeedEffect(bool on) {
    // The field is kept up to date as well, because the next OnEnable copies it into the feature.
    needEffect = on;
    if (FeatureInstance) FeatureInstance->SetNeedEffect(on);
}

void ScreenBlurConfigurator2::OnEnable() {
    Claim(*this);
    ScreenBlurRendererFeature2& feature = Made();
    // Initialised by position: the tuning and masking bases are each copied from this component,
    // then the effect's values follow in the order ScreenBlurEffect declares them. Reordering
    // those fields means reordering this list.
    feature.settings = {*this,
                        *this,
                        {needEffect, UIPixelNumTopLeftRight, EffectEdgeMask, EffectMaskSmpleAndDistort,
                         RadialBlurColor, DistortColor}};
    FeatureSwitch::Add(feature);
}

void ScreenBlurConfigurator2::OnDisable() {
    FeatureSwitch::Remove(FeatureInstance);
    Release();
}

}  // namespace qel
