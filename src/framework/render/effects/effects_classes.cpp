/*
 * Registers the effect components, renderer features and their settings with the reflection
 * system, under the names that scripts and packaged content use. DeclareEffectClasses runs one
 * function per group, and these chain members onto the builder that `classes.Add` returns. Two
 * templates hold what several classes have in common, so a member added there appears on each
 * class that passes through them. The strings are the outward names and stand apart from the C++
 * identifiers: renaming a member leaves scripts and content alone, while changing a string does
 * not.
 */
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
    // `C` is a template parameter, so the `template` keyword is needed for the compiler to read
    // `Field<` as a template call. The feature object takes its name from the caller, while the
    // other two names are the same for every kind.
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
    // The builder is kept in a variable because DeclareKind takes it by reference and the class's
    // own fields are added to it afterwards.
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
    // The same name as on the first configurator, without a clash: each is declared on its own
    // class and leads to that class's own FeatureInstance.
    DeclareKind(second, "ScreenBlurRendererInstance");
    // One switch appears twice: `needEffect` names the member itself, while `NeedEffect` goes
    // through GetNeedEffect and SetNeedEffect. The odd spelling in `EffectMaskSmpleAndDistort` is
    // part of the outward name, so correcting the string would break whatever looks it up.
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

// Declares on a gatherer what it inherits from CaptureGatherer. That base is not registered here,
// and both gatherers name Component as theirs, so the shared members have to be declared on each
// of them.
template <class G>
void DeclareGatherer(ClassBuilder<G>& builder) {
    // The settings reach a capture through CaptureGatherer::Pass, which copies them when the pass
    // is first made and afterwards renews the mask alone. A script should therefore set them
    // before anything asks for the pass or the texture. GetPassToEnqueue hands scripts a
    // RenderPassView instead of the pass itself; while `startBlur` is false, that view is made
    // from a null pass. GetTexture makes the pass, and the capture texture with it, when there is
    // none yet.
    builder.template Field<&G::DownSampleNum>("DownSampleNum")
        .template Field<&G::BlurSpreadSize>("BlurSpreadSize")
        .template Field<&G::BlurIterations>("BlurIterations")
        .template Field<&G::needMask>("needMask")
        .template Field<&G::BlurMask>("BlurMask")
        .template Field<&G::Cameras>("Cameras")
        .template Field<&G::renderTexture>("renderTexture")
        .template Stored<&G::startBlur>("startBlur")
        .template Method<&G::IsActive>("IsActive")
        .template Method<[](G& self) { return RenderPassView::Of(self.GetPassToEnqueue()); }>(
            "GetPassToEnqueue")
        .template Method<[](G& self, Material* material, Texture* texture) {
            // The override is called through a small lambda, and the two strings after the
            // method's name are the names of its arguments, in order.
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
    // SetBlurEnable writes the same `startBlur` that DeclareGatherer has just exposed. This
    // gatherer clears it in Finish, so a script asks again for each new capture.
    blur.Stored<&B::uiRenderFrameCount>("uiRenderFrameCount")
        .Method<&B::AddCamera>("AddCamera", "camera")
        .Method<&B::SetBlurEnable>("SetBlurEnable", "enable")
        .Method<&B::GetUIRenderFrameCount>("GetUIRenderFrameCount");

    using R = RenderResultGather;
    auto render = classes.Add<R, Component>("RenderResultGather");
    DeclareGatherer(render);
    // There is no SetBlurEnable here: enabling the component is what asks for the capture.
    // SetCamerasEnabled switches the listed cameras without touching that request. AddCamera and
    // RemoveCamera return a bool on this class, whereas the other gatherer's AddCamera returns
    // nothing.
    render.Method<&R::SetCamerasEnabled>("SetCamerasEnabled", "enabled")
        .Method<&R::AddCamera>("AddCamera", "camera")
        .Method<&R::RemoveCamera>("RemoveCamera", "camera");

    // The method returns the field, so setting `Clear` is all that a script has to do to change
    // the answer.
    classes.Add<ClearDepthNotify, Component>("ClearDepthNotify")
        .Field<&ClearDepthNotify::Clear>("Clear")
        .Method<&ClearDepthNotify::ClearDepth>("ClearDepth");

    // The engine calls these two on their camera; content sets them up and switches them.
    using S = SubpixelMorphologicalAntialiasing;
    // The material and the shader are private working state and are not declared. `area` and
    // `search` may stay empty, since the filter then falls back on its own tables.
    classes.Add<S, Component>("SubpixelMorphologicalAntialiasing")
        .WithoutGlobal()
        .Stored<&S::quality>("quality")
        .Stored<&S::area>("area")
        .Stored<&S::search>("search");
    // The names are listed by hand, so an enumerator added to LuminanceSource has no name here
    // until it gets an entry as well.
    classes
        .Enum<LuminanceSource>("LuminanceSource", {{"Alpha", LuminanceSource::Alpha},
                                                   {"Green", LuminanceSource::Green},
                                                   {"Calculate", LuminanceSource::Calculate}})
        .WithoutGlobal();
    using F = FastApproximateAntiAliasing;
    // Members left out by the content keep the defaults from the class: green as the luminance
    // source, thresholds of 0.0312 and 0.063, and full subpixel blending.
    classes.Add<F, Component>("FastApproximateAntiAliasing")
        .WithoutGlobal()
        .Stored<&F::luminanceSource>("luminanceSource")
        .Stored<&F::contrastThreshold>("contrastThreshold")
        .Stored<&F::relativeThreshold>("relativeThreshold")
        .Stored<&F::subpixelBlending>("subpixelBlending");
}

// Declares the common base of the hero and depth configurators. It is called ahead of them because
// both name it as their base, and what is listed here is not repeated on them.
void DeclareKeywords(Classes& classes) {
    // Content fills these; the configurators switch the keywords themselves.
    using K = KeywordConfigurator;
    classes.Add<K, Component>("KeywordConfigurator")
        .WithoutGlobal()
        .WithoutFactory()
        .Stored<&K::renderPassOrder>("renderPassOrder")
        .Stored<&K::featureName>("featureName")
        .Stored<&K::targetFeatureName>("targetFeatureName")
        .Stored<&K::afterTargetFeature>("afterTargetFeature")
        .Stored<&K::enabledKeywords>("enabledKeywords")
        .Stored<&K::disabledKeywords>("disabledKeywords");
}

void DeclareCameraCopies(Classes& classes) {
    // The features are made by their configurators, which hand them their settings.
    using HF = HeroAntiAliasing;
    // The blur values and materials are declared, but not the pass, which the feature builds from
    // them in CreatePasses.
    classes.Add<HF, RendererFeature>("HeroAntiAliasing")
        .WithoutGlobal()
        .WithoutFactory()
        .Stored<&HF::blurRadius>("blurRadius")
        .Stored<&HF::iteration>("iteration")
        .Stored<&HF::verticalBlurMaterial>("verticalBlurMaterial")
        .Stored<&HF::horizontalBlurMaterial>("horizontalBlurMaterial");
    // No members are declared: CustomDepthConfigurator writes the settings as one block each time
    // it inserts the feature.
    classes.Add<CustomCopyDepth, RendererFeature>("CustomCopyDepth").WithoutGlobal().WithoutFactory();
    using MF = CopyMapRangeTexture;
    classes.Add<MF, RendererFeature>("CopyMapRangeTexture")
        .WithoutGlobal()
        .WithoutFactory()
        .Stored<&MF::downSampleScale>("downSampleScale");

    // The configurators are content: packaged objects fill them, and scripts switch them by their objects.
    DeclareKeywords(classes);
    using H = HeroAntiAliasingConfigurator;
    // With KeywordConfigurator as the base, the feature's name, its place in the list and the
    // keywords come from there; only the blur's own values are added. DeclareKind is not used for
    // this kind, so its shared feature object is not declared for scripts.
    classes.Add<H, KeywordConfigurator>("HeroAntiAliasingConfigurator")
        .WithoutGlobal()
        .Stored<&H::blurRadius>("blurRadius")
        .Stored<&H::iteration>("iteration")
        .Stored<&H::verticalBlurMaterial>("verticalBlurMaterial")
        .Stored<&H::horizontalBlurMaterial>("horizontalBlurMaterial");

    using D = CustomDepthConfigurator;
    // `textureName` becomes the name of the global depth texture, so it has to match what the
    // shaders that read the copy expect.
    classes.Add<D, KeywordConfigurator>("CustomDepthConfigurator")
        .WithoutGlobal()
        .Stored<&D::copyDepthMat>("copyDepthMat")
        .Stored<&D::textureName>("textureName")
        .Stored<&D::qualityLevel>("qualityLevel")
        .Stored<&D::rtScale>("rtScale");

    using M = MapRangeConfigurator;
    // This configurator derives straight from Component and switches no keywords, so it declares
    // `featureName` itself. `m_RendererDataIndex` is declared too, although OnEnable replaces a
    // loaded value once it has added its renderer data.
    classes.Add<M, Component>("MapRangeConfigurator")
        .WithoutGlobal()
        .Stored<&M::featureName>("featureName")
        .Stored<&M::mapRangeCamera>("mapRangeCamera")
        .Stored<&M::mapRangeRenderer>("mapRangeRenderer")
        .Stored<&M::downSampleScale>("downSampleScale")
        .Stored<&M::m_RendererDataIndex>("m_RendererDataIndex");
}

void DeclareDrawingPad(Classes& classes) {
    // The field-of-view builder and its entries are content alone.
    using P = CustomProjMatrixBuilder::CustomFOVProperty;
    // A nested type without a base, registered under its dotted name. It comes before the builder
    // whose list is made of these entries.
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
    // The pixel array, the painted count and the stroke state are not declared, so a script
    // changes them through Init, Clear and DrawTex, which keep them in step. `maxPercent` starts
    // at 0, which stops all painting: a script has to raise it first. The share from GetPercent is
    // on the same scale, so 0.5 means half of the pad. `Save` is declared for scripts to call,
    // since the pad does not save by itself while it is painted on.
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
    // The ocean's settings, tables and materials are declared on the configurator, while the
    // feature above shows none of its own.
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
    // These three members are all that content can fill in; the register that links hair to the
    // renderer is not declared.
    classes.Add<H, Component>("HairRenderer")
        .WithoutGlobal()
        .Stored<&H::ShadowLight>("ShadowLight")
        .Stored<&H::Face>("Face")
        .Stored<&H::ShadowCasters>("ShadowCasters");
}

}  // namespace

// The one entry point of these declarations: a new effect class has to be added to one of the
// groups called here, or nothing registers it. No group uses a class from another as a base, so
// the calls do not depend on each other in that way. Inside a group the order does matter where
// one class is the base of another, as with KeywordConfigurator.
void DeclareEffectClasses(Classes& classes) {
    DeclareHair(classes);
    DeclareOcean(classes);
    DeclareDrawingPad(classes);
    DeclareCameraCopies(classes);
    DeclareScreenBlur(classes);
    DeclareCapture(classes);
}

}  // namespace qel
