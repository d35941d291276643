/*
 * Computes ocean waves in two chained passes for a non-UI camera: CalcHTildePass draws a wave
 * spectrum, and CalcDisplaceTexPass turns it into displacement and normal textures that it
 * publishes as shader globals. The passes meet through the spectrum's global texture ids, and both
 * hold a pointer to one OceanPassSettings, which therefore has to outlive them. OceanConfigurator
 * fills those settings when enabled, and AddPasses refreshes them through RectifySettings before
 * it queues anything. Spectrum, transform, displacement and normals must run in that order,
 * because each reads what the step before it wrote.
 */
#include "framework/render/effects/ocean.h"

#include "engine/base/log.h"
#include "engine/pipeline/pipeline_renderer.h"

namespace qel {
namespace {

const ShaderId PrecisionId = "_OceanPrecision", Scale1Id = "_OceanScale1", Scale2Id = "_OceanScale2",
               StageCountId = "_IFFTStageCount", StageId = "_IFFTStage", ButterflyId = "_Butterfly",
               DisplacementId = "_OceanDisplacement", NormalId = "_OceanNormal", WindId = "_OceanWind",
               AmplitudeId = "_OceanAmplitude", HTildeId = "_hTildeTex",
               HTildeDisplaceId = "_hTildeDisplaceTex";

constexpr int SpectrumPass = 0, SidewaysPass = 1, RowPass = 3, ColumnPass = 4, DisplacementPass = 5,
              NormalPass = 6;

// The spectrum and the two work textures share this description, so a butterfly blit maps texel to
// texel. Half floats are signed, which the coefficients need.
TargetDescription SpectrumDescription(int size) {
    return {size, size, TextureFormat::RGBAHalf};
}

RenderTexture& Derived(int size, const char* name) {
    RenderTexture& made =
        Create<RenderTexture>(TargetDescription{size, size, TextureFormat::RGBAHalf, 0, 1, true});
    made.Flags = HideFlags::Hidden;
    made.SetName(name);
    // The output of an inverse Fourier transform is periodic, so repeating the texture tiles the
    // patch without a seam.
    made.Wrap = TextureWrap::Repeat;
    made.Filter = FilterMode::Bilinear;
    // Execute calls GenerateMips itself, once both textures are drawn.
    made.AutoGenerateMips = false;
    return made;
}

}  // namespace

void CalcHTildePass::Setup(const OceanPassSettings& settings) {
    _settings = &settings;
    // Without the material there is nothing to set here, and Execute stops on the same condition.
    if (!settings.hTildeMat) return;
    settings.hTildeMat->Values.SetVector(WindId, {settings.wind.x, settings.wind.y, 0, 0});
    settings.hTildeMat->Values.SetFloat(AmplitudeId, settings.amplitude);
}

void CalcHTildePass::Configure(CameraFrame& frame) {
    const TargetDescription spectrum = SpectrumDescription(_settings->precision);
    // The size is read anew for each frame, so a switch between 64 and 128 needs no new pass.
    _hTilde = &frame.Temporary(HTildeId, spectrum);
    _hTildeDisplace = &frame.Temporary(HTildeDisplaceId, spectrum);
    // Each texel is one coefficient; filtering would mix neighbouring frequencies.
    _hTilde->Filter = _hTildeDisplace->Filter = FilterMode::Point;
}

void CalcHTildePass::Execute(CameraFrame&) {
    if (!_settings->hTildeMat) return;
    ShaderValues& globals = Shader::Globals();
    // These go to the globals, not to hTildeMat, so the shaders of the later pass can read them as
    // well.
    globals.SetFloat(PrecisionId, float(_settings->precision));
    globals.SetFloat(Scale1Id, _settings->scale1);
    globals.SetFloat(Scale2Id, _settings->scale2);
    Graphics::SetTarget(_hTilde);
    Graphics::DrawFullscreen(nullptr, _settings->hTildeMat, SpectrumPass);
    // The sideways spectrum is derived from the one just drawn, so this blit has to come second.
    Graphics::Blit(_hTilde, _hTildeDisplace, _settings->hTildeMat, SidewaysPass);
}

CalcDisplaceTexPass::CalcDisplaceTexPass(const OceanPassSettings& settings)
    : RenderPass("Calc Displacement Pass", settings.drawOrder), _settings(&settings),
      _displaceRt(&Derived(settings.precision, "OceanDisplacementTex")),
      _normalRt(&Derived(settings.precision, "OceanNormalTex")) {}

// Takes the two textures out of the globals before destroying them, so that no shader is left with
// a dead texture. The comparison leaves an entry alone when another pass has since put its own
// texture there.
CalcDisplaceTexPass::~CalcDisplaceTexPass() {
    for (RenderTexture* texture : {_displaceRt.Get(), _normalRt.Get()}) {
        for (const ShaderId id : {DisplacementId, NormalId}) {
            if (texture && Shader::Globals().GetTexture(id) == texture)
                Shader::Globals().SetTexture(id, nullptr);
        }
    }
    DestroyNow(_displaceRt);
    DestroyNow(_normalRt);
}

void CalcDisplaceTexPass::Configure(CameraFrame& frame) {
    if (Material* material = _settings->displacementCalcMat) {
        // The number of stages is the base-2 logarithm of the size: 128 texels take 7 stages in
        // each direction, 64 take 6.
        material->Values.SetFloat(StageCountId, float(_settings->textureScale));
        material->Values.SetTexture(ButterflyId, _settings->butterfly);
    }
    const TargetDescription spectrum = SpectrumDescription(_settings->precision);
    _ping = &frame.Temporary("PING", spectrum);
    _pong = &frame.Temporary("PONG", spectrum);
    _ping->Filter = _pong->Filter = FilterMode::Point;
}

// Each stage reads one work texture and writes the other, with the parity of the stage choosing
// the direction. The source is read only by stage 0, long before the last stage writes the target,
// which is why the two may be the same texture. There must be at least 2 stages; RectifySettings
// keeps them at 6 or 7.
void CalcDisplaceTexPass::PerformFFT(RenderTexture& source, RenderTexture& target, RenderTexture& ping,
                                     RenderTexture& pong) {
    Material* material = _settings->displacementCalcMat;
    const int stages = _settings->textureScale;
    const auto stage = [&](int s, RenderTexture& from, RenderTexture& to, int pass) {
        material->Values.SetFloat(StageId, float(s));
        Graphics::Blit(&from, &to, material, pass);
    };
    stage(0, source, ping, RowPass);
    for (int s = 1; s < stages; ++s) s % 2 ? stage(s, ping, pong, RowPass) : stage(s, pong, ping, RowPass);
    // Adding the stage count continues from wherever the rows ended. With 7 stages the last row
    // stage, 6, writes ping, so column stage 0 (0 + 7 is odd) reads ping. With 6 the last, 5,
    // writes pong, and column stage 0 (0 + 6 is even) reads pong. Both ways stage N - 2 ends in
    // ping, where the final stage expects it.
    for (int s = 0; s < stages - 1; ++s)
        (s + stages) % 2 ? stage(s, ping, pong, ColumnPass) : stage(s, pong, ping, ColumnPass);
    stage(stages - 1, ping, target, ColumnPass);
}

void CalcDisplaceTexPass::Execute(CameraFrame&) {
    Material* material = _settings->displacementCalcMat;
    // Fetched by the ids under which CalcHTildePass::Configure requested them; if either is
    // absent, nothing is drawn and the globals keep their earlier textures.
    auto* hTilde = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture(HTildeId));
    auto* hTildeDisplace = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture(HTildeDisplaceId));
    if (!material || !_displaceRt || !_normalRt || !hTilde || !hTildeDisplace) return;
    // Transformed in place, so the global that held the spectrum now holds the result.
    PerformFFT(*hTilde, *hTilde, *_ping, *_pong);
    if (_settings->calcDisplacement) PerformFFT(*hTildeDisplace, *hTildeDisplace, *_ping, *_pong);
    material->Values.SetFloat("_OceanSideways", _settings->calcDisplacement ? 1.f : 0.f);
    Graphics::SetTarget(_displaceRt);
    Graphics::DrawFullscreen(nullptr, material, DisplacementPass);
    // The normals are derived from the finished displacement, so they follow it.
    Graphics::Blit(_displaceRt, _normalRt, material, NormalPass);
    _displaceRt->GenerateMips();
    _normalRt->GenerateMips();
    Shader::Globals().SetTexture(DisplacementId, _displaceRt);
    Shader::Globals().SetTexture(NormalId, _normalRt);
}

// Runs for each camera that gets the passes, so edits to the configurator's fields show without a
// new enable. High quality gives scale 7, precision 1 << 7 = 128 and the 128 table; otherwise it
// is 6, 64 and the 64 table.
bool OceanRenderer::RectifySettings() {
    if (const OceanConfigurator* configurator = OceanConfigurator::Instance) {
        settings.textureScale = configurator->highQuality ? 7 : 6;
        settings.wind = configurator->wind;
        settings.amplitude = configurator->amplitude;
        settings.scale1 = configurator->scale1;
        settings.scale2 = configurator->scale2;
        settings.calcDisplacement = configurator->calcDisplacement;
    } else {
        // Only two butterfly tables exist, so other scales are pulled to the nearer of the two.
        settings.textureScale = std::clamp(settings.textureScale, 6, 7);
    }
    settings.precision = 1 << settings.textureScale;
    settings.butterfly = settings.textureScale == 6 ? settings.butterfly64 : settings.butterfly128;
    if (settings.butterfly && settings.hTildeMat && settings.displacementCalcMat) return true;
    Log::Error("Trying to add ocean renderer pass when materials are not prepared.");
    return false;
}

void OceanRenderer::CreatePasses() {
    _hTildePass = std::make_unique<CalcHTildePass>();
    // Both passes get the same event, and AddPasses queues the spectrum pass first. A later change
    // of drawOrder does not reach passes already made.
    _hTildePass->Event = settings.drawOrder;
    _calcDisplaceTexPass = std::make_unique<CalcDisplaceTexPass>(settings);
}

void OceanRenderer::AddPasses(PipelineRenderer& renderer, CameraFrame& frame) {
    if (!_hTildePass || FeatureSwitch::IsUICamera(*frame.Camera) || !OceanConfigurator::Instance) return;
    if (!RectifySettings()) return;
    _hTildePass->Setup(settings);
    renderer.Enqueue(*_hTildePass);
    _calcDisplaceTexPass->Setup(settings);
    renderer.Enqueue(*_calcDisplaceTexPass);
}

void OceanConfigurator::OnEnable() {
    Claim(*this);
    // The assets are required only when the feature has yet to be made; an existing one is reused
    // and refilled below.
    if (!RendererCreated || !FeatureInstance) {
        if (!butterfly64 || !butterfly128 || !hTildeMat || !displacementCalcMat) return;
        Made().SetName("OceanRenderer");
    }
    OceanPassSettings& given = FeatureInstance->settings;
    // Resets every setting first, so nothing from an earlier configurator survives, the derived
    // precision and table included.
    given = {};
    given.amplitude = amplitude;
    given.scale1 = scale1;
    given.scale2 = scale2;
    given.wind = wind;
    given.butterfly64 = butterfly64;
    given.butterfly128 = butterfly128;
    given.hTildeMat = hTildeMat;
    given.displacementCalcMat = displacementCalcMat;
    given.calcDisplacement = calcDisplacement;
    // The keywords go on only once the feature is in place, so shaders do not expect ocean
    // textures that no pass draws.
    if (!FeatureSwitch::Add(*FeatureInstance)) return;
    Shader::GlobalKeywords().Set("_USE_FFT_OCEAN", true);
    if (calcDisplacement) Shader::GlobalKeywords().Set("_USE_FFT_DISPLACEMENT", true);
}

void OceanConfigurator::OnDisable() {
    // Both are cleared whatever OnEnable set, which also covers an enable that returned early.
    Shader::GlobalKeywords().Set("_USE_FFT_DISPLACEMENT", false);
    Shader::GlobalKeywords().Set("_USE_FFT_OCEAN", false);
    FeatureSwitch::Remove(FeatureInstance);
    Release();
}

}  // namespace qel
