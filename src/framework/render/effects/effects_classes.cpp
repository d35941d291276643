#include "engine/reflect/classes.h"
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
    classes.Add<ScreenBlurRendererFeature, RendererFeature>("ScreenBlurRendererFeature").WithoutFactory();
    classes.Add<ScreenBlurRendererFeature2, RendererFeature>("ScreenBlurRendererFeature2")
        .WithoutFactory()
        .Method<&ScreenBlurRendererFeature2::SetNeedEffect>("SetNeedEffect", "on");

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
        .Stored<&S2::needEffect>("needEffect")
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

}  // namespace

void DeclareEffectClasses(Classes& classes) {
    DeclareScreenBlur(classes);
}

}  // namespace qel
