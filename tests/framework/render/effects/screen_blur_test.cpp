/*
 * Draws one white and black edge through both kinds of screen blur and judges the result by how
 * many in-between pixels a row holds and by which passes ran. Each test builds its own stage, runs
 * the shared scene script, then changes the components by further scripts. Those scripts rely on
 * globals left by earlier ones, such as blur and configurator, so the draws within a test must
 * keep their order.
 */
#include "framework/render/effects/screen_blur.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::Not;

/// White on the left half of the screen, black on the right: an upright edge in the middle.
constexpr const char* Edge = R"(
    shape('Quad', unlit(1, 1, 1), V(-2, 0, 0), V(4, 6, 1))
    blur = SceneObject.New('blur')
)";

// Averages over the whole picture, which must have at least one pixel, as the sum is divided by
// the pixel count.
double Mean(const Picture& picture) {
    double sum = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) sum += Brightness(picture.Pixel(x, y));
    }
    return sum / (picture.Width() * picture.Height());
}

TEST(ScreenBlur, SpreadsAnEdgeKeepsTheMeanAndStopsWhenDisabled) {
    Stage stage;
    stage.Run(Edge);
    const Picture sharp = stage.Draw();
    // The quad spans -4 to 0 in a view 8 units wide, so on 160 pixels the edge falls between
    // columns 79 and 80 and mixes none.
    EXPECT_EQ(sharp.SoftPixels(60), 0);

    const Picture blurred = stage.Draw("configurator = blur:AddComponent(ScreenBlurConfigurator)");
    EXPECT_THAT(stage.Passes(), Contains("Screen Blur"));
    EXPECT_GT(blurred.SoftPixels(60), 6);
    EXPECT_NEAR(Mean(blurred), Mean(sharp), 0.01);
    // Both columns lie about 75 pixels from the edge, beyond the blur's reach, so they also show
    // that the screen's borders bring in no other colour.
    EXPECT_THAT(blurred.Pixel(5, 60), IsColor(1, 1, 1));
    EXPECT_THAT(blurred.Pixel(155, 60), IsColor(0, 0, 0));

    // More iterations spread it further.
    const Picture wider = stage.Draw(
        "configurator.Enabled = false configurator.BlurIterations = 3 configurator.Enabled = true");
    EXPECT_GT(wider.SoftPixels(60), blurred.SoftPixels(60));

    // The renderer keeps the feature until it is built again, but the pass stops at once.
    const Picture after = stage.Draw("configurator.Enabled = false");
    EXPECT_THAT(stage.Passes(), Not(Contains("Screen Blur")));
    EXPECT_EQ(after.CountDifferences(sharp), 0);
    stage.Run("assert(ScreenBlurConfigurator.RendererCreated and not ScreenBlurConfigurator.Instance)");
}

TEST(ScreenBlur, KeepsWhatItsMaskLeavesSharpAndCanWriteIntoATexture) {
    Stage stage;
    stage.Run(Edge);
    // Black on the lower half: kept sharp there, blurred above.
    const Picture masked = stage.Draw(R"(
        mask = Texture2D.New(1, 2)
        mask:SetPixel(0, 0, RGB(0, 0, 0)) mask:SetPixel(0, 1, RGB(1, 1, 1)) mask:Apply()
        mask.Filter = FilterMode.Point
        configurator = blur:AddComponent(ScreenBlurConfigurator)
        configurator.Enabled = false
        configurator.needMask, configurator.BlurMask = true, mask
        configurator.Enabled = true
    )");
    // Of the 120 rows, 0 to 59 take the mask's black texel and the rest its white one; point
    // filtering keeps a gradient from forming between them.
    EXPECT_EQ(masked.SoftPixels(20), 0);
    EXPECT_GT(masked.SoftPixels(100), 6);

    const Picture intoTexture = stage.Draw(R"(
        configurator.Enabled = false
        target = RenderTexture.New(160, 120, 0)
        configurator.needMask, configurator.renderTexture = false, target
        configurator.Enabled = true
    )");
    // With a target texture set the screen itself stays sharp, and the blur is found in the
    // texture instead.
    EXPECT_EQ(intoTexture.SoftPixels(60), 0);
    RenderTexture& target = *ScreenBlurConfigurator::FeatureInstance->settings.renderTexture;
    EXPECT_GT(Picture(target).SoftPixels(60), 6);
}

TEST(ScreenBlur, TheSecondKindTakesItsEffectSwitchAtOnceAndYieldsToTheFirst) {
    Stage stage;
    stage.Run(Edge);
    // Before the pass exists.
    ScreenBlurRendererFeature2& early = Create<ScreenBlurRendererFeature2>();
    early.SetNeedEffect(true);
    early.Refresh();
    // The pass may be read only after Refresh, and has to carry the switch set before it.
    EXPECT_TRUE(early.pass->settings.needEffect);

    const Picture plain = stage.Draw("second = blur:AddComponent(ScreenBlurConfigurator2)");
    EXPECT_THAT(stage.Passes(), Contains("Screen Blur 2"));
    ScreenBlurPass2& pass = *ScreenBlurConfigurator2::FeatureInstance->pass;
    EXPECT_EQ(pass.UVScaleParameters, Vector3(1, 0, 1));
    EXPECT_FLOAT_EQ(pass.Aspect, 30.f / 40);
    EXPECT_GT(plain.SoftPixels(60), 6);

    stage.Run("second.NeedEffect = true");
    // The reference was taken before the switch, so this holds only if the existing pass is
    // updated.
    EXPECT_TRUE(pass.settings.needEffect);
    stage.Step(30);
    const Picture withEffect = stage.Draw();
    EXPECT_FALSE(pass.isDirty);
    EXPECT_GT(withEffect.CountDifferences(plain), 100);

    // Both kinds' features are unnamed, so the data refuses the second one while the first is in it.
    stage.Draw("second.Enabled = false blur:AddComponent(ScreenBlurConfigurator) second.Enabled = true");
    // Contains compares whole names, so "Screen Blur 2" would not satisfy this.
    EXPECT_THAT(stage.Passes(), Contains("Screen Blur"));
    EXPECT_THAT(stage.Passes(), Not(Contains("Screen Blur 2")));
}

}  // namespace
}  // namespace qel::test
