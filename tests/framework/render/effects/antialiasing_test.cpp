/*
 * Measures antialiasing on a slanted white edge over black. A filtered picture must come nearer to
 * a supersampled one, yet leave alone the areas where the plain picture is flat. The first test
 * applies this to the camera effects and the hero blur; the second calls the FXAA filter directly,
 * counts its draws and tries other kinds of targets, then runs it on the camera. ChangedFlatPixels
 * serves both.
 */
#include "framework/render/effects/blur_capture.h"
#include "framework/render/effects/camera_copies.h"
#include "support/stage.h"

namespace qel::test {
namespace {

/// A white plate turned by 20 degrees on black: a slanted edge across the screen.
constexpr const char* SlantedEdge = R"(
    plate = shape('Quad', unlit(1, 1, 1), V(3, 0, 0), V(6, 12, 1))
    plate.Transform.EulerAngles = V(0, 0, 20)
)";

/// Pixels whose neighbourhood is all of one colour in `plain`, and that differ in `filtered`.
int ChangedFlatPixels(const Picture& plain, const Picture& filtered) {
    int changed = 0;
    // The margin of 3 keeps the 7 by 7 neighbourhood inside the picture.
    for (int y = 3; y < plain.Height() - 3; ++y) {
        for (int x = 3; x < plain.Width() - 3; ++x) {
            bool flat = true;
            // The index i walks that neighbourhood: 0 is the offset (-3, -3), 24 the pixel itself
            // and 48 the offset (3, 3). The loop stops at the first pixel that differs.
            for (int i = 0; i < 49 && flat; ++i)
                flat = plain.Pixel(x + i % 7 - 3, y + i / 7 - 3) == plain.Pixel(x, y);
            const Color a = plain.Pixel(x, y), b = filtered.Pixel(x, y);
            // A difference of one 8-bit step, 1/255, passes as rounding; two steps count as a
            // change.
            changed += flat && std::abs(Brightness(a) - Brightness(b)) > 1.5f / 255;
        }
    }
    return changed;
}

TEST(CameraAntialiasing, BringsASlantedEdgeNearerToTheSupersampledPictureAndLeavesFlatAreasAlone) {
    Stage stage;
    stage.Run(SlantedEdge);
    const std::vector<Color> truth = Supersampled(stage);
    const Picture plain = stage.Draw();
    const double plainError = SquaredError(plain, truth);
    // Without a real error in the plain picture, the demand for a fifth less would prove nothing.
    ASSERT_GT(plainError, 1);

    SceneObject& object = Camera::Main()->GetSceneObject();
    const auto check = [&](const char* name) {
        SCOPED_TRACE(name);
        const Picture filtered = stage.Draw();
        EXPECT_LT(SquaredError(filtered, truth), plainError * 0.8);
        EXPECT_EQ(ChangedFlatPixels(plain, filtered), 0);
    };
    for (const auto quality : {AntialiasingQuality::Low, AntialiasingQuality::High}) {
        auto& smaa = object.AddComponent<SubpixelMorphologicalAntialiasing>();
        smaa.quality = quality;
        check("SMAA");
        // Removed at once, so that the next effect is measured alone and not on top of this one.
        DestroyNow(&smaa);
    }
    for (const auto source : {LuminanceSource::Green, LuminanceSource::Calculate}) {
        auto& fxaa = object.AddComponent<FastApproximateAntiAliasing>();
        fxaa.luminanceSource = source;
        check("FXAA");
        DestroyNow(&fxaa);
    }
    // An effect that is off changes nothing.
    object.AddComponent<FastApproximateAntiAliasing>().SetEnabled(false);
    EXPECT_EQ(stage.Draw().CountDifferences(plain), 0);

    // The hero blur, on the tagged camera drawn above full size, against that camera's own picture.
    stage.Run("camera.Tag = 'GSBlurCamera' asset.RenderScale = 1.5");
    SceneObject& holder = SceneObject::Create("hero");
    // The holder stays inactive while its materials and radius are set, and also during the draw
    // of large, which gives the picture without the blur. Activating it then is the one change
    // between the two pictures.
    holder.SetActive(false);
    auto& hero = holder.AddComponent<HeroAntiAliasingConfigurator>();
    hero.verticalBlurMaterial = &Create<Material>(Shader::Find("Hidden/Qel/Hero Blur"));
    hero.horizontalBlurMaterial = &Create<Material>(Shader::Find("Hidden/Qel/Hero Blur"));
    hero.blurRadius = 1, hero.iteration = 1;
    const Picture large = stage.Draw();
    holder.SetActive(true);
    const Picture softened = stage.Draw();
    // Both errors are taken at the raised render scale, because the scale alone already changes
    // the edge; comparing with plainError would credit the blur with that.
    EXPECT_LT(SquaredError(softened, truth), SquaredError(large, truth) * 0.8);
    EXPECT_EQ(ChangedFlatPixels(large, softened), 0);
}

TEST(CameraAntialiasing, FxaaWritesTheWholePictureInOneDraw) {
    Stage stage;
    stage.Run(SlantedEdge);
    stage.Run("camera.TargetTexture = RenderTexture.New(160, 120, 24)");
    stage.Draw();
    RenderTexture& source = *Camera::Main()->TargetTexture;
    const Picture plain(source);
    auto& fxaa = Camera::Main()->GetSceneObject().AddComponent<FastApproximateAntiAliasing>();
    // Switched off so that the camera leaves it out; the calls below run the filter by hand.
    fxaa.SetEnabled(false);
    RenderTexture& destination = Create<RenderTexture>(TargetDescription{160, 120});
    // Green reads brightness straight from a channel and needs one draw, while Calculate takes a
    // second.
    for (const auto& [luminance, draws] :
         {std::pair(LuminanceSource::Green, 1), std::pair(LuminanceSource::Calculate, 2)}) {
        SCOPED_TRACE(int(luminance));
        fxaa.luminanceSource = luminance;
        // Whatever the destination held before is not to be seen.
        Graphics::SetTarget(&destination);
        // Magenta occurs nowhere in the scene, so a pixel the filter fails to write would show as
        // a change in a flat area.
        Graphics::Clear(Color{1, 0, 1, 1}, false);
        // Read after the clear, so the difference covers the filter's own draws.
        const int64_t before = Graphics::Counters.Draws;
        fxaa.FilterImage(source, destination);
        EXPECT_EQ(Graphics::Counters.Draws - before, draws);
        const Picture filtered(destination);
        EXPECT_EQ(ChangedFlatPixels(plain, filtered), 0);
        // The flat check alone would also pass for a mere copy, so some pixels along the edge have
        // to differ.
        EXPECT_GT(filtered.CountDifferences(plain), 40) << "the edge is softened";
    }
    // Between multisampled targets, and targets of another format, too.
    fxaa.luminanceSource = LuminanceSource::Green;
    // The first target has 4 samples per pixel, the second stores half floats.
    for (const TargetDescription& described : {TargetDescription{160, 120, TextureFormat::RGBA32, 0, 4},
                                               TargetDescription{160, 120, TextureFormat::RGBAHalf}}) {
        SCOPED_TRACE(fmt::format("{} samples, format {}", described.Samples, int(described.Format)));
        RenderTexture &from = Create<RenderTexture>(described), &other = Create<RenderTexture>(described);
        // Brings the camera's picture into the described kind of target, so the filter reads and
        // writes that kind.
        Graphics::Blit(&source, &from);
        Graphics::SetTarget(&other);
        Graphics::Clear(Color{1, 0, 1, 1}, false);
        fxaa.FilterImage(from, other);
        const Picture filtered(other);
        EXPECT_EQ(ChangedFlatPixels(plain, filtered), 0);
        EXPECT_GT(filtered.CountDifferences(plain), 40) << "the edge is softened";
    }
    // On the camera the picture is copied out by the device and filtered back over itself: one draw more.
    stage.Draw();
    // Counted with the effect still off, as the base for the one extra draw.
    const int64_t unfiltered = stage.DrawCalls();
    fxaa.SetEnabled(true);
    stage.Draw();
    EXPECT_EQ(stage.DrawCalls() - unfiltered, 1);
    // The camera draws into source, so reading it again gives the filtered picture, while plain
    // still holds the pixels from before.
    const Picture filtered(source);
    EXPECT_EQ(ChangedFlatPixels(plain, filtered), 0);
    EXPECT_GT(filtered.CountDifferences(plain), 40) << "the edge is softened";
}

}  // namespace
}  // namespace qel::test
