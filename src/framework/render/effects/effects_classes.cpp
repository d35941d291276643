#include "engine/reflect/classes.h"
#include "framework/render/effects/blur_capture.h"
#include "framework/render/effects/camera_copies.h"
#include "framework/render/effects/drawing_pad.h"
#include "framework/render/effects/hair.h"
#include "framework/render/effects/ocean.h"
#include "framework/render/effects/screen_blur.h"
#include "framework/render/render_classes.h"

namespace qel {
namespace {

/// The class-wide members of a configurator kind, under the names that scripts know.
template <class C>
void DeclareKind(ClassBuilder<C>& builder, const char* featureName) {
    builder.template Field<&C::Instance>("Instance")
        .template Field<&C::FeatureInstance>(featureName)
        .template Field<&C::RendererCreated>("RendererCreated");
}

void DeclareScreenBlur(Classes& classes) {
    // Scripts tune the blurs through their configurators, which drive these features.
    classes.Add<ScreenBlurRendererFeature, RendererFeature>("ScreenBlurRendererFeature")
        .WithoutGlobal()
        .WithoutFactory();
    classes.Add<ScreenBlurRendererFeature2, RendererFeature>("ScreenBlurRendererFeature2")
        .WithoutGlobal()
        .WithoutFactory();

    using S = ScreenBlurConfigurator;
    auto first = classes.Add<S, Component>("ScreenBlurConfigurator");
    DeclareKind(first, "ScreenBlurRendererInstance");
    first.Field<&S::DownSampleNum>("DownSampleNum")
        .Field<&S::BlurSpreadSize>("BlurSpreadSize")
        .Field<&S::BlurIterations>("BlurIterations")
        .Field<&S::ColorMultiplier>("ColorMultiplier")
        .Field<&S::needMask>("needMask")
        .Field<&S::BlurMask>("BlurMask")
        .Field<&S::MaskWeight>("MaskWeight")
        .Field<&S::MaskBias>("MaskBias")
        .Field<&S::MaskScale>("MaskScale")
        .Field<&S::renderTexture>("renderTexture");

    using S2 = ScreenBlurConfigurator2;
    auto second = classes.Add<S2, Component>("ScreenBlurConfigurator2");
    DeclareKind(second, "ScreenBlurRendererInstance");
    second.Field<&S2::DownSampleNum>("DownSampleNum")
        .Field<&S2::BlurSpreadSize>("BlurSpreadSize")
        .Field<&S2::BlurIterations>("BlurIterations")
        .Field<&S2::ColorMultiplier>("ColorMultiplier")
        .Field<&S2::needEffect>("needEffect")
        .Property<&S2::GetNeedEffect, &S2::SetNeedEffect>("NeedEffect")
        .Field<&S2::UIPixelNumTopLeftRight>("UIPixelNumTopLeftRight")
        .Field<&S2::EffectEdgeMask>("EffectEdgeMask")
        .Field<&S2::EffectMaskSmpleAndDistort>("EffectMaskSmpleAndDistort")
        .Field<&S2::RadialBlurColor>("RadialBlurColor")
        .Field<&S2::DistortColor>("DistortColor")
        .Field<&S2::needMask>("needMask")
        .Field<&S2::BlurMask>("BlurMask")
        .Field<&S2::MaskWeight>("MaskWeight")
        .Field<&S2::MaskBias>("MaskBias")
        .Field<&S2::MaskScale>("MaskScale")
        .Field<&S2::renderTexture>("renderTexture");
}

template <class G>
void DeclareGatherer(ClassBuilder<G>& builder) {
    builder.template Field<&G::DownSampleNum>("DownSampleNum")
        .template Field<&G::BlurSpreadSize>("BlurSpreadSize")
        .template Field<&G::BlurIterations>("BlurIterations")
        .template Field<&G::needMask>("needMask")
        .template Field<&G::BlurMask>("BlurMask")
        .template Field<&G::Cameras>("Cameras")
        .template Field<&G::renderTexture>("renderTexture")
        .template Stored<&G::startBlur>("startBlur")
        .template Method<&G::IsActive>("IsActive")
        .template Method<[](G& self, Material* material, Texture* texture) {
            self.SetMat4CombineOverlay(material, texture);
        }>("SetMat4CombineOverlay", "material", "texture")
        .template Method<&G::GetType>("GetType")
        .template Method<&G::OnUIRenderer>("OnUIRenderer")
        .template Method<[](G& self) { return self.GetTexture(); }>("GetTexture");
}

void DeclareCapture(Classes& classes) {
    using B = BlurResultGather;
    auto blur = classes.Add<B, Component>("BlurResultGather");
    DeclareGatherer(blur);
    blur.Stored<&B::uiRenderFrameCount>("uiRenderFrameCount")
        .Method<&B::AddCamera>("AddCamera", "camera")
        .Method<&B::SetBlurEnable>("SetBlurEnable", "enable")
        .Method<&B::GetUIRenderFrameCount>("GetUIRenderFrameCount");

    using R = RenderResultGather;
    auto render = classes.Add<R, Component>("RenderResultGather");
    DeclareGatherer(render);
    render.Method<&R::SetCamerasEnabled>("SetCamerasEnabled", "enabled")
        .Method<&R::AddCamera>("AddCamera", "camera")
        .Method<&R::RemoveCamera>("RemoveCamera", "camera");

    classes.Add<ClearDepthNotify, Component>("ClearDepthNotify")
        .Field<&ClearDepthNotify::Clear>("Clear")
        .Method<&ClearDepthNotify::ClearDepth>("ClearDepth");

    // The engine calls these two; content sets them up.
    using S = SubpixelMorphologicalAntialiasing;
    classes.Add<S, Component>("SubpixelMorphologicalAntialiasing")
        .Stored<&S::quality>("quality")
        .Stored<&S::area>("area")
        .Stored<&S::search>("search");
    classes
        .Enum<LuminanceSource>("LuminanceSource", {{"Alpha", LuminanceSource::Alpha},
                                                   {"Green", LuminanceSource::Green},
                                                   {"Calculate", LuminanceSource::Calculate}})
        .WithoutGlobal();
    using F = FastApproximateAntiAliasing;
    classes.Add<F, Component>("FastApproximateAntiAliasing")
        .Stored<&F::luminanceSource>("luminanceSource")
        .Stored<&F::contrastThreshold>("contrastThreshold")
        .Stored<&F::relativeThreshold>("relativeThreshold")
        .Stored<&F::subpixelBlending>("subpixelBlending");
}

void DeclareKeywords(Classes& classes) {
    using K = KeywordConfigurator;
    classes.Add<K, Component>("KeywordConfigurator")
        .WithoutGlobal()
        .WithoutFactory()
        .Field<&K::renderPassOrder>("renderPassOrder")
        .Field<&K::featureName>("featureName")
        .Field<&K::targetFeatureName>("targetFeatureName")
        .Field<&K::afterTargetFeature>("afterTargetFeature")
        .Field<&K::enabledKeywords>("enabledKeywords")
        .Field<&K::disabledKeywords>("disabledKeywords")
        .Method<&K::SetKeywordsEnabled>("SetKeywordsEnabled", "enabled");
}

void DeclareCameraCopies(Classes& classes) {
    // The features are made by their configurators, which hand them their settings.
    using HF = HeroAntiAliasing;
    classes.Add<HF, RendererFeature>("HeroAntiAliasing")
        .WithoutGlobal()
        .WithoutFactory()
        .Stored<&HF::blurRadius>("blurRadius")
        .Stored<&HF::iteration>("iteration")
        .Stored<&HF::verticalBlurMaterial>("verticalBlurMaterial")
        .Stored<&HF::horizontalBlurMaterial>("horizontalBlurMaterial");
    classes.Add<CustomCopyDepth, RendererFeature>("CustomCopyDepth").WithoutGlobal().WithoutFactory();
    using MF = CopyMapRangeTexture;
    classes.Add<MF, RendererFeature>("CopyMapRangeTexture")
        .WithoutGlobal()
        .WithoutFactory()
        .Stored<&MF::downSampleScale>("downSampleScale");

    DeclareKeywords(classes);
    using H = HeroAntiAliasingConfigurator;
    auto hero = classes.Add<H, KeywordConfigurator>("HeroAntiAliasingConfigurator");
    DeclareKind(hero, "HeroAntiAliasingRendererInstance");
    hero.Field<&H::blurRadius>("blurRadius")
        .Field<&H::iteration>("iteration")
        .Field<&H::verticalBlurMaterial>("verticalBlurMaterial")
        .Field<&H::horizontalBlurMaterial>("horizontalBlurMaterial");

    using D = CustomDepthConfigurator;
    auto depth = classes.Add<D, KeywordConfigurator>("CustomDepthConfigurator");
    DeclareKind(depth, "CustomDepthRendererInstance");
    depth.Field<&D::copyDepthMat>("copyDepthMat")
        .Field<&D::textureName>("textureName")
        .Field<&D::qualityLevel>("qualityLevel")
        .Field<&D::rtScale>("rtScale");

    using M = MapRangeConfigurator;
    auto range = classes.Add<M, Component>("MapRangeConfigurator");
    DeclareKind(range, "CopyMapRangeTextureInstance");
    range.Field<&M::featureName>("featureName")
        .Field<&M::mapRangeCamera>("mapRangeCamera")
        .Field<&M::mapRangeRenderer>("mapRangeRenderer")
        .Field<&M::downSampleScale>("downSampleScale")
        .Field<&M::m_RendererDataIndex>("m_RendererDataIndex");
}

void DeclareDrawingPad(Classes& classes) {
    // The field-of-view builder and its entries are content alone.
    using P = CustomProjMatrixBuilder::CustomFOVProperty;
    classes.Add<P>("CustomProjMatrixBuilder.CustomFOVProperty")
        .WithoutGlobal()
        .Stored<&P::CustomFOVWeight>("CustomFOVWeight")
        .Stored<&P::CustomFOV>("CustomFOV")
        .Stored<&P::TargetMaterials>("TargetMaterials");
    using C = CustomProjMatrixBuilder;
    classes.Add<C, Component>("CustomProjMatrixBuilder")
        .WithoutGlobal()
        .Stored<&C::SourceCamera>("SourceCamera")
        .Stored<&C::CustomFOVPropList>("CustomFOVPropList");

    using B = Brush;
    classes.Add<B, Component>("Brush")
        .Field<&B::rapid>("rapid")
        .Field<&B::tex>("tex")
        .Field<&B::standardSize>("standardSize")
        .Field<&B::texSize>("texSize")
        .Field<&B::offset>("offset")
        .Field<&B::maxPercent>("maxPercent")
        .Field<&B::touchEnabled>("touchEnabled")
        .Field<&B::camera>("camera")
        .Stored<&B::white>("white")
        .Stored<&B::black>("black")
        .Method<&B::Init>("Init")
        .Method<&B::Save>("Save")
        .Method<&B::Clear>("Clear")
        .Method<&B::FixPosition>("FixPosition", "position")
        .Method<&B::GetPercent>("GetPercent")
        .Method<&B::DrawTex>("DrawTex", "mouPos", "lastPos");
}

void DeclareOcean(Classes& classes) {
    // The ocean is content: a packaged object holds its configurator with the tables and materials.
    classes.Add<OceanRenderer, RendererFeature>("OceanRenderer").WithoutGlobal().WithoutFactory();
    using O = OceanConfigurator;
    classes.Add<O, Component>("OceanConfigurator")
        .WithoutGlobal()
        .Stored<&O::highQuality>("highQuality")
        .Stored<&O::calcDisplacement>("calcDisplacement")
        .Stored<&O::wind>("wind")
        .Stored<&O::amplitude>("amplitude")
        .Stored<&O::scale1>("scale1")
        .Stored<&O::scale2>("scale2")
        .Stored<&O::butterfly64>("butterfly64")
        .Stored<&O::butterfly128>("butterfly128")
        .Stored<&O::hTildeMat>("hTildeMat")
        .Stored<&O::displacementCalcMat>("displacementCalcMat");
}

void DeclareHair(Classes& classes) {
    // Hair is content: the renderer finds the hair components through their register.
    using H = HairRenderer;
    classes.Add<H, Component>("HairRenderer")
        .WithoutGlobal()
        .Stored<&H::ShadowLight>("ShadowLight")
        .Stored<&H::Face>("Face")
        .Stored<&H::ShadowCasters>("ShadowCasters");
}

}  // namespace

void DeclareEffectClasses(Classes& classes) {
    DeclareHair(classes);
    DeclareOcean(classes);
    DeclareDrawingPad(classes);
    DeclareCameraCopies(classes);
    DeclareScreenBlur(classes);
    DeclareCapture(classes);
}

}  // namespace qel
