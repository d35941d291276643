/*
 * Tests a pad painted by touch, and two smaller helpers: one that gives materials the terms of a
 * projection, and one that writes blocks of colours into a texture. Touch points go from the
 * screen to the pad's pixels and then into strokes, which blacken pixels and count them. The count
 * is what most checks compare, because it shows at once whether a stroke painted too much, too
 * little or the same pixels twice. Pads also pass pictures on to each other through one saved
 * file.
 */
#include "engine/base/files.h"
#include "engine/host/screen.h"
#include "engine/world/input.h"
#include "framework/core/file_utils.h"
#include "framework/render/effects/drawing_pad.h"
#include "support/picture.h"
#include "support/test_client.h"

#include <cmath>

namespace qel::test {
namespace {

/// A pad on a 1080 x 1920 screen that may paint everything.
struct Pad {
    // The client member is built before this body runs, so the screen can be resized here. The
    // step lets the new size take effect before a pad is made.
    Pad() {
        Screen::SetResolution(1080, 1920, false);
        client.Step();
    }

    // Filled while inactive, so that the pad sees its texture and limit when it wakes. Each call
    // makes another pad, which is how a test checks that a new one picks up the saved file.
    Brush& Make(bool withTexture = true) {
        SceneObject& object = SceneObject::Create("pad");
        object.SetActive(false);
        Brush& brush = object.AddComponent<Brush>();
        if (withTexture) brush.tex = &Create<Texture2D>();
        brush.maxPercent = 1;
        object.SetActive(true);
        client.Step();
        return brush;
    }

    TestClient client;
};

/// The integer points closer than `radius` to a point.
int Disc(float radius) {
    // Gives the number of pixels that a dot must blacken. The comparison is strict: for a radius
    // of 2 the points at distance 2 are left out and 9 remain, the centre and its eight
    // neighbours.
    int count = 0;
    const int reach = int(std::ceil(radius));
    for (int y = -reach; y <= reach; ++y) {
        for (int x = -reach; x <= reach; ++x) count += float(x * x + y * y) < radius * radius;
    }
    return count;
}

TEST(DrawingPad, MapsScreenPointsOntoThePadsPixels) {
    Pad pad;
    Brush& brush = pad.Make();
    // Both axes are halved and y is shifted down by 117: 960 / 2 - 117 = 363. Screen height 1014
    // therefore gives 390, the middle of a pad 780 pixels high.
    EXPECT_EQ(brush.FixPosition({540, 960}), Vector2(270, 363));
    EXPECT_EQ(brush.FixPosition({540, 1014}), Vector2(270, 390));
    EXPECT_EQ(std::pair(brush.tex->Width(), brush.tex->Height()), std::pair(540, 780));
    EXPECT_EQ(brush.blackCount, 0);
    EXPECT_THAT(brush.tex->GetPixel(100, 100), IsColor(1, 1, 1));
}

TEST(DrawingPad, PaintsStrokesFromTouchesAndCountsEachPixelOnce) {
    Pad pad;
    Brush& brush = pad.Make();
    // Each report gets a frame of its own, so that the phases of a touch are not merged.
    const auto touch = [&](TouchPhase phase, Vector2 at) {
        Input::Report::Finger(0, phase, at);
        pad.client.Step();
    };
    // One point: the pixels nearer than the radius.
    touch(TouchPhase::Began, {540, 1014});
    touch(TouchPhase::Ended, {540, 1014});
    EXPECT_EQ(brush.blackCount, Disc(brush.rapid));
    EXPECT_THAT(brush.tex->GetPixel(270, 390), IsColor(0, 0, 0));
    // The share is the count divided by the pad's 540 * 780 = 421200 pixels.
    EXPECT_NEAR(brush.GetPercent(), Disc(brush.rapid) / 421200.f, 1e-7);

    // Over the same pixels again.
    brush.DrawTex({270, 390, 0}, {270, 390, 0});
    EXPECT_EQ(brush.blackCount, Disc(brush.rapid));

    // A cancelled touch ends its stroke, so the next one starts with a dot and draws no line to it.
    touch(TouchPhase::Began, {100, 1014});
    touch(TouchPhase::Canceled, {100, 1014});
    const int32_t before = brush.blackCount;
    touch(TouchPhase::Began, {900, 1014});
    // A line from the cancelled touch would run 400 pixels across the pad, from x 50 to x 450, and
    // add far more than one dot.
    EXPECT_EQ(brush.blackCount - before, Disc(brush.rapid));
    touch(TouchPhase::Ended, {900, 1014});

    // While the pad is not touchable, nothing is read.
    brush.touchEnabled = false;
    // This point maps to (270, 83), which is on the pad, so only the switch keeps it from being
    // painted.
    touch(TouchPhase::Began, {540, 400});
    touch(TouchPhase::Ended, {540, 400});
    EXPECT_EQ(brush.blackCount - before, Disc(brush.rapid));
}

TEST(DrawingPad, StopsAtItsLimitAndKeepsToItsPixels) {
    Pad pad;
    Brush& brush = pad.Make();
    brush.maxPercent = 0;
    brush.DrawTex({270, 390, 0}, {270, 390, 0});
    EXPECT_EQ(brush.blackCount, 0);

    // Once the share reaches the limit, no stroke adds to it.
    brush.maxPercent = 0.0001f;
    // The limit is about 42 of the 421200 pixels. This dot reaches it, so the next one, on white
    // pixels, adds nothing.
    brush.DrawTex({270, 390, 0}, {270, 390, 0});
    const int32_t reached = brush.blackCount;
    EXPECT_GT(reached, 0);
    brush.DrawTex({100, 100, 0}, {100, 100, 0});
    EXPECT_EQ(brush.blackCount, reached);

    // A reference size changed after Init paints only the pixels that the texture has.
    brush.Clear();
    brush.maxPercent = 1;
    brush.standardSize = {4000, 4000};
    // The dot is centred on the texture's last corner pixel, so only about a quarter of it lands
    // on the texture.
    brush.DrawTex({539, 779, 0}, {539, 779, 0});
    EXPECT_GT(brush.blackCount, 0);
    EXPECT_LT(brush.blackCount, Disc(brush.rapid) / 3);
}

TEST(DrawingPad, SavesItsPictureForTheNextPadAndIgnoresOneOfAnotherSize) {
    Pad pad;
    Brush& first = pad.Make();
    first.DrawTex({270, 390, 0}, {300, 390, 0});
    const int32_t painted = first.blackCount;
    first.Save();
    first.Clear();
    EXPECT_EQ(first.blackCount, 0);
    EXPECT_THAT(first.tex->GetPixel(270, 390), IsColor(1, 1, 1));

    // Clearing leaves the file, so the next pad starts with the saved picture.
    EXPECT_EQ(pad.Make().blackCount, painted);

    // The contents are far too short for a pad's picture. The new pad must log that and start
    // white instead of reading them.
    FileUtils::WriteFile(std::string(Brush::SavedFile), "short");
    Brush& fresh = pad.Make();
    EXPECT_EQ(fresh.blackCount, 0);
    EXPECT_THAT(fresh.tex->GetPixel(270, 390), IsColor(1, 1, 1));
    EXPECT_THAT(pad.client.TakeLog(), testing::Contains(testing::HasSubstr("does not fit its texture")));
}

TEST(DrawingPad, ReportsAPictureThatCannotBeKeptAndGoesOn) {
    Pad pad;
    const std::string saved = FileUtils::GetDataPath(std::string(Brush::SavedFile));
    // A directory now stands where the picture's file should go, so it cannot be written.
    Files::CreateDirectories(saved + "/in the way");
    Brush& brush = pad.Make();
    brush.DrawTex({270, 390, 0}, {270, 390, 0});
    brush.Save();
    EXPECT_THAT(pad.client.TakeErrors(),
                testing::Contains(testing::HasSubstr("[FileUtils]: [ERROR]path:" + saved + "\n")));
    // A failed save is reported without an exception, and the painting stays as it was.
    EXPECT_GT(brush.blackCount, 0);
}

TEST(DrawingPad, WaitsForATextureAndRefusesWhatNeedsOne) {
    Pad pad;
    Brush& brush = pad.Make(false);
    EXPECT_FALSE(brush.inited);
    EXPECT_THROW(brush.Save(), Failure);
    brush.Clear();  // Nothing to clear.

    brush.tex = &Create<Texture2D>();
    brush.Init();
    EXPECT_TRUE(brush.inited);
    EXPECT_EQ(brush.tex->Width(), 540);

    Brush& early = SceneObject::Create("early").AddComponent<Brush>();
    early.tex = &Create<Texture2D>();
    early.maxPercent = 1;
    // This pad has a texture but Init has not run yet, so both calls throw. Clear on the pad
    // without any texture, above, did nothing.
    EXPECT_THROW(early.DrawTex({1, 1, 0}, {1, 1, 0}), Failure);
    EXPECT_THROW(early.Clear(), Failure);
}

TEST(CustomFieldOfView, GivesItsMaterialsTheTermsOfTheirOwnFieldOfView) {
    TestClient client;
    SceneObject& object = SceneObject::Create("eye");
    object.SetActive(false);
    Camera& camera = object.AddComponent<Camera>();
    camera.AspectOverride = 2;
    auto& builder = object.AddComponent<CustomProjMatrixBuilder>();
    Material &first = Create<Material>(), &second = Create<Material>(), &untouched = Create<Material>();
    builder.SourceCamera = &camera;
    // The null material must be skipped, and the second entry, which lists none, must not change
    // what the first one wrote.
    builder.CustomFOVPropList = {{0.5f, 90, {&first, nullptr, &second}}, {1, 30, {}}};
    object.SetActive(true);
    for (const Material* material : {&first, &second}) {
        // For 90 degrees the vertical term is 1 / tan(45) = 1, and the horizontal one is that
        // divided by the aspect of 2.
        EXPECT_NEAR(material->Values.GetFloat("_CusProjMat11"), 1, 1e-5);
        EXPECT_NEAR(material->Values.GetFloat("_CusProjMat00"), 0.5, 1e-5);
        EXPECT_EQ(material->Values.GetFloat("_CustomFOVWeight"), 0.5f);
    }
    EXPECT_TRUE(untouched.Values.IsEmpty());
}

TEST(RangeTextureBlocks, WritesClippedBlocksAndKeepsWhatTransparentBlackCovers) {
    TestClient client;
    RangeTexture range;
    range.CreateTex(4, 4);
    range.CreateColors(4);
    range.AddColor(0, {1, 0, 0, 1});
    range.AddColor(3, {0, 0, 1, 1});
    range.AddColor(9, {0, 1, 0, 1});  // Outside the list.
    // Only the block's first pixel, index 0, falls inside the 4 by 4 texture.
    range.SetPixels(3, 3, 2, 2);
    EXPECT_THAT(range.tex->GetPixel(3, 3), IsColor(1, 0, 0));
    range.tex->SetPixel(0, 0, {0, 1, 0, 1});
    // Three of the four pixels are cut off. The one left is index 1 * 2 + 1 = 3, the blue one,
    // which replaces the green.
    range.SetPixels(-1, -1, 2, 2);
    EXPECT_THAT(range.tex->GetPixel(0, 0), IsColor(0, 0, 1));
    // Pixel (1, 1) falls under index 1, which was never given a colour, so it stays transparent
    // black.
    range.SetPixels(0, 1, 2, 2);
    EXPECT_THAT(range.tex->GetPixel(1, 1), IsColor(0, 0, 0));
    EXPECT_EQ(range.tex->GetPixel(1, 1).a, 0);

    range.CreateTex(2, 2);
    EXPECT_EQ(range.tex->GetPixel(1, 1), (Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace qel::test
