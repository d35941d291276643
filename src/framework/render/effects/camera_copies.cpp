/*
 * Adds three picture passes to the forward renderer: a blur over one tagged camera's colour, a
 * depth copy at a chosen scale, and a reduced colour copy published as a global texture. A
 * configurator component, when enabled, makes or reuses its kind's one feature object and puts it
 * into a renderer data. From then on the feature's AddPasses decides for the frame at hand whether
 * its pass is enqueued, and the pass draws in Execute. Settings travel from configurator to
 * feature to pass, some copied when the pass is made and others handed on as it is enqueued.
 */
#include "framework/render/effects/camera_copies.h"

#include "engine/base/log.h"
#include "engine/pipeline/camera_data.h"
#include "engine/pipeline/pipeline_asset.h"
#include "engine/pipeline/pipeline_renderer.h"

namespace qel {
namespace {

const ShaderId OffsetId = "_Offset", CameraDepthId = "_CameraDepthTexture", ScaleBiasRtId = "_ScaleBiasRt",
               MapRangeId = "_MapRangeTexture";

/// The depth of the colour target as a texture that shaders can read: the camera's own copy when it makes one.
RenderTexture& CameraDepth(CameraFrame& frame) {
    // The global may be unset, or belong to a camera of another size, so it counts only when this
    // frame asks for a depth texture and the size matches the target's area. The cast gives null
    // for an unset global or one of another type.
    if (auto* made = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture(CameraDepthId));
        made && frame.RequiresDepthTexture && made->Width() == frame.ColorTarget.Area.width &&
        made->Height() == frame.ColorTarget.Area.height)
        return *made;
    RenderTexture& depth =
        frame.Temporary(CameraDepthId, {frame.ColorTarget.Area.width, frame.ColorTarget.Area.height,
                                        TextureFormat::Depth, 24});
    Graphics::CopyDepth(*frame.ColorTarget.Texture, depth);
    return depth;
}

int DepthBits(int qualityLevel) {
    return qualityLevel == 2 ? 32 : qualityLevel == 1 ? 24 : 16;
}

}  // namespace

HeroAntiAliasingPass::HeroAntiAliasingPass(Material* vertical, Material* horizontal)
    : RenderPass("HeroAntiAliasingPass", PassEvent::BeforePostProcessing), m_VerticalBlurMat(vertical),
      m_HorizontalBlurMat(horizontal) {}

void HeroAntiAliasingPass::Execute(CameraFrame& frame) {
    // Both directions are needed: with a single material the picture would be smeared one way
    // only, so the camera's picture is left as it is.
    if (!m_VerticalBlurMat || !m_HorizontalBlurMat) return Log::Error("Can't find HeroAntiAliasing shader!");
    const TargetDescription description = frame.ColorTarget.Texture->Description().Flat();
    // A blur cannot read the texture it writes, hence the separate targets. The picture moves
    // third, first, second in one iteration and second, first, third in the next.
    RenderTexture &first = frame.Temporary("_BlurRT01", description),
                  &second = frame.Temporary("_BlurRT02", description),
                  &third = frame.Temporary("_BlurRT03", description);
    Graphics::SetTarget(&third);
    Graphics::CopyArea(*frame.ColorTarget.Texture, frame.ColorTarget.Area);
    const float offset = m_BlurRadius * 0.001f;
    // Each iteration blurs one way into `first` and back the other way into the spare texture, which then holds
    // the picture.
    RenderTexture *picture = &third, *spare = &second;
    // With no iterations the loop is skipped and the plain copy in `third` is drawn back
    // unchanged. The default radius of 0.2 gives an offset of 0.0002.
    for (int i = 0; i < m_Iteration; ++i) {
        m_VerticalBlurMat->Values.SetVector(OffsetId, {0, offset, 0, 0});
        Graphics::Blit(picture, &first, m_VerticalBlurMat);
        m_HorizontalBlurMat->Values.SetVector(OffsetId, {offset, 0, 0, 0});
        Graphics::Blit(&first, spare, m_HorizontalBlurMat);
        std::swap(picture, spare);
    }
    // The blurs were drawn into temporaries, so the camera's own target has to be bound again
    // before the result is drawn.
    frame.ColorTarget.Bind();
    Graphics::DrawFullscreen(picture);
}

void HeroAntiAliasing::CreatePasses() {
    // The pass takes its own references to the materials here. Materials set on the feature later
    // do not reach a pass already made, whereas radius and iteration are renewed in AddPasses.
    heroAntiAliasingPass =
        std::make_unique<HeroAntiAliasingPass>(verticalBlurMaterial, horizontalBlurMaterial);
}

// A scale of exactly 1 adds nothing; it has to be greater.
void HeroAntiAliasing::AddPasses(PipelineRenderer& renderer, CameraFrame& frame) {
    if (!heroAntiAliasingPass || frame.Camera->GetSceneObject().Tag != "GSBlurCamera" ||
        !(frame.RenderScale > 1))
        return;
    heroAntiAliasingPass->Setup(blurRadius, iteration);
    renderer.Enqueue(*heroAntiAliasingPass);
}

// Keeps a copy of the settings, and its place in the frame comes from them too, so a later change
// to the feature's settings needs a new pass.
CustomCopyDepthPass::CustomCopyDepthPass(const CustomCopyDepthSettings& settings)
    : RenderPass("CustomCopyDepthPass", settings.copyOrder), _settings(settings) {}

void CustomCopyDepthPass::Execute(CameraFrame& frame) {
    Material* material = _settings.copyDepthMaterial;
    if (!material) return;
    RenderTexture& source = CameraDepth(frame);
    // Rounded down but never below one pixel: a width of 1125 at scale 0.5 gives 562, and a scale
    // of 0 still gives a 1 x 1 texture.
    const int width = std::max(int(std::floor(_settings.rtScale * float(frame.ColorTarget.Area.width))), 1);
    const int height = std::max(int(std::floor(_settings.rtScale * float(frame.ColorTarget.Area.height))), 1);
    RenderTexture& destination = frame.Temporary(
        _settings.rtName, {width, height, TextureFormat::Depth, DepthBits(_settings.qualityLevel)});
    // Point filtering keeps neighbouring depths from being averaged into a depth that no surface
    // has.
    destination.Filter = FilterMode::Point;
    // Selects the variant that reads a single-sampled depth, whichever of these keywords was on
    // before.
    for (const ShaderId keyword : {"_DEPTH_MSAA_2", "_DEPTH_MSAA_4", "_DEPTH_MSAA_8"})
        Shader::GlobalKeywords().Set(keyword, false);
    // The draw below is given no picture, so the material finds its source through this global.
    Shader::Globals().SetTexture(CameraDepthId, &source);
    // Render textures here are not drawn upside down.
    Shader::Globals().SetVector(ScaleBiasRtId, {1, 0, 1, 1});
    Graphics::SetTarget(&destination);
    Graphics::DrawFullscreen(nullptr, material);
}

void CustomCopyDepth::AddPasses(PipelineRenderer& renderer, CameraFrame& frame) {
    // An overlay camera has no depth of its own to copy.
    if (!_customCopyDepthPass || FeatureSwitch::IsUICamera(*frame.Camera) || frame.IsOverlay) return;
    // The feature object can outlast its configurator, so without a live one the pass is not
    // enqueued.
    if (!CustomDepthConfigurator::Instance) return;
    frame.requiresCustomDepthTexture = true;
    renderer.Enqueue(*_customCopyDepthPass);
}

CopyMapRangeTexPass::~CopyMapRangeTexPass() {
    // Another pass may have published its own copy since; the global is emptied only while it
    // still points at this one.
    if (_published && Shader::Globals().GetTexture(MapRangeId) == _published.Get())
        Shader::Globals().SetTexture(MapRangeId, nullptr);
}

void CopyMapRangeTexPass::Configure(CameraFrame& frame) {
    // Each step halves both sides: 2 turns 1920 x 1080 into 480 x 270. The clamp also keeps out
    // negative shifts, which C++ leaves undefined.
    const int shift = std::clamp(m_DownSampleScale, 0, 12);
    const TargetDescription& own = frame.ColorTarget.Texture->Description();
    m_MapRangeTexture =
        TemporaryTexture({std::max(frame.ColorTarget.Area.width >> shift, 1),
                          std::max(frame.ColorTarget.Area.height >> shift, 1), own.Format, own.DepthBits});
    m_MapRangeTexture->SetName(MapRangeId.Name());
}

void CopyMapRangeTexPass::Execute(CameraFrame& frame) {
    if (!m_MapRangeTexture) return Log::Error("Can't find map range texture!");
    Graphics::SetTarget(m_MapRangeTexture);
    Graphics::Clear(Color{0, 0, 0, 1}, true);
    Graphics::CopyArea(*frame.ColorTarget.Texture, frame.ColorTarget.Area);
    // The global moves to the new copy before the older one in `_published` is given up, so it
    // does not point at a returned texture. Moving the loan out of `m_MapRangeTexture` also keeps
    // CleanUp from ending it.
    Shader::Globals().SetTexture(MapRangeId, m_MapRangeTexture);
    _published = std::move(m_MapRangeTexture);
}

void CopyMapRangeTexture::AddPasses(PipelineRenderer& renderer, CameraFrame&) {
    if (!copyMapRangeTexPass) return;
    copyMapRangeTexPass->m_DownSampleScale = downSampleScale;
    renderer.Enqueue(*copyMapRangeTexPass);
}

void KeywordConfigurator::Insert(RendererFeature& feature) {
    if (FeatureSwitch::Add(feature, 0, targetFeatureName, afterTargetFeature)) SetKeywordsEnabled(true);
}

void KeywordConfigurator::TakeOut(RendererFeature* feature) {
    // Swaps the lists, so that what Insert enabled is disabled and the reverse; no earlier state
    // of the keywords is remembered.
    SetKeywordsEnabled(false);
    FeatureSwitch::Remove(feature);
}

void HeroAntiAliasingConfigurator::OnEnable() {
    Claim(*this);
    // A feature whose materials were destroyed (the game restarted, say) is made up again from this one.
    const bool lost = FeatureInstance &&
                      (!FeatureInstance->verticalBlurMaterial || !FeatureInstance->horizontalBlurMaterial);
    // A feature that still has both materials keeps the settings it was made with; this
    // component's values are then not copied.
    if (!RendererCreated || !FeatureInstance || lost) {
        HeroAntiAliasing& made = Made();
        made.SetName(featureName);
        made.blurRadius = blurRadius;
        made.iteration = iteration;
        made.verticalBlurMaterial = verticalBlurMaterial;
        made.horizontalBlurMaterial = horizontalBlurMaterial;
    }
    Insert(*FeatureInstance);
}

void HeroAntiAliasingConfigurator::OnDisable() {
    TakeOut(FeatureInstance);
    Release();
}

void CustomDepthConfigurator::OnEnable() {
    Claim(*this);
    if (!RendererCreated || !FeatureInstance) {
        if (!copyDepthMat) return;
        Made().SetName(featureName);
    }
    // The values follow the member order of CustomCopyDepthSettings. Unlike the hero feature, this
    // one takes them on every enable that gets here.
    FeatureInstance->settings = {renderPassOrder, copyDepthMat, qualityLevel, rtScale, textureName};
    Insert(*FeatureInstance);
}

void CustomDepthConfigurator::OnDisable() {
    TakeOut(FeatureInstance);
    Release();
}

void MapRangeConfigurator::OnEnable() {
    Claim(*this);
    if (!RendererCreated || !FeatureInstance) {
        Made().SetName(featureName);
        FeatureInstance->downSampleScale = downSampleScale;
    }
    PipelineAsset* asset = PipelineAsset::Active();
    if (!asset || !mapRangeRenderer) return;
    // The camera gets a renderer data of its own, and the index is kept for OnDisable.
    m_RendererDataIndex = asset->AddRendererData(*mapRangeRenderer);
    ForwardRendererData* data = FeatureSwitch::ForwardData(m_RendererDataIndex);
    if (!data) return;
    // Without an assigned camera, the parent's children are searched in order, this object among
    // them, and the first camera found is kept.
    if (!mapRangeCamera && GetTransform().Parent()) {
        const Transform& parent = *GetTransform().Parent();
        for (int32_t i = 0; i < parent.ChildCount() && !mapRangeCamera; ++i)
            mapRangeCamera = parent.GetChild(i).GetSceneObject().GetComponent<Camera>();
    }
    auto* cameraData =
        mapRangeCamera ? mapRangeCamera->GetSceneObject().GetComponent<CameraPipelineData>() : nullptr;
    if (!cameraData) return;
    cameraData->RendererIndex = m_RendererDataIndex;
    FeatureSwitch::Add(*FeatureInstance, m_RendererDataIndex);
}

void MapRangeConfigurator::OnDisable() {
    FeatureSwitch::Remove(FeatureInstance, m_RendererDataIndex);
    auto* cameraData =
        mapRangeCamera ? mapRangeCamera->GetSceneObject().GetComponent<CameraPipelineData>() : nullptr;
    if (cameraData) cameraData->RendererIndex = -1;
    Release();
}

}  // namespace qel
