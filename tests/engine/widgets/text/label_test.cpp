/*
 * Draws labels on a Stage and checks the pixels. Scripts place the labels in distinct colours,
 * Find turns a colour test into a bounding box, and the box is compared with positions worked out
 * by hand or read back from the script. The Interface script has to run first, because it makes
 * one unit equal one pixel and defines `label`. Picture counts its rows from the bottom, whereas
 * boxes and script positions count from the top, so each pixel lookup from a box flips y. The
 * typewriter test also steps frames to follow the text over time.
 */
#include "engine/base/files.h"
#include "engine/base/image.h"
#include "engine/widgets/text/bitmap_font.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_core.h"
#include "framework/resources/res_manager.h"
#include "support/art.h"
#include "support/paths.h"
#include "support/stage.h"

namespace qel::test {
namespace {

/// Writes what the stage shows below build/pictures, for a look at it.
void Keep(const Picture& picture, const std::string& name) {
    Image image{picture.Width(), picture.Height(), {}, false};
    // The image takes its rows from the top down, so the picture's last row goes first.
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Color c = picture.Pixel(x, y);
            // Clamping comes before the cast, as converting a float outside the range of uint8_t
            // is undefined. The fourth channel is a constant 1, which makes the PNG opaque
            // whatever the stage left in its alpha.
            for (const float channel : {c.r, c.g, c.b, 1.0f})
                image.Pixels.push_back(uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255));
        }
    }
    Files::CreateDirectories(BuildPath("pictures"));
    Files::Replace(BuildPath("pictures/" + name + ".png"), image.EncodePng());
}

// `label` turns screen pixels into positions around the centre of a 160 by 120 screen: (10, 20)
// becomes (-70, 40). The TopLeft pivot makes that point the label's corner, so the corner stays
// put when the label grows with its text.
constexpr const char* Interface = R"(
    ui = WidgetTools.CreateUI()
    ui.minimumHeight = 1  -- one unit to the pixel
    WidgetTools.FindCamera(ui).ClearFlags = ClearFlags.SolidColor
    WidgetTools.FindCamera(ui).BackgroundColor = RGB(0, 0, 0)
    font = FontsManager.Instance:GetFont()
    -- With its top left corner at (x, y) pixels from the screen's top left.
    function label(text, x, y)
        local made = WidgetTools.AddLabel(ui.SceneObject, font, text, 1)
        made.overflowMethod = LabelOverflow.ResizeFreely
        made.pivot = WidgetPivot.TopLeft
        made.Transform.LocalPosition = V((x or 0) - 80, 60 - (y or 0), 0)
        return made
    end
)";

/// The smallest box, in pixels from the top left, around the pixels that pass the test; empty for none.
struct Box {
    // The box starts inside out, so the first matching pixel sets all four sides through min and
    // max. If none matches, Right stays at -1, below Left, which is what IsEmpty looks for.
    int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
    bool IsEmpty() const { return Right < Left; }
    // Both edges belong to the box, hence the 1: from 20 to 47 is 28 pixels. For an empty box the
    // result is negative and means nothing, so check IsEmpty first.
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
};

template <class Test>
Box Find(const Picture& picture, Test test) {
    Box box;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // Here y counts from the top, and the picture is asked for the matching row from the
            // bottom.
            if (!test(picture.Pixel(x, picture.Height() - 1 - y))) continue;
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x),
                   std::max(box.Bottom, y)};
        }
    }
    return box;
}

// The lower limit lets in partly covered pixels at the edges of glyphs; the upper ones keep out
// white and mixtures with the other test colours.
bool IsRed(Color c) {
    return c.r > 0.3f && c.g < 0.2f && c.b < 0.2f;
}

// Blue is not looked at, so cyan would pass as well.
bool IsGreen(Color c) {
    return c.g > 0.3f && c.r < 0.2f;
}

// Catches fainter pixels than the colour tests do: a red of 0.2 is lit but not red.
bool IsLit(Color c) {
    return c.r + c.g + c.b > 0.1f;
}

TEST(Label, DrawsItsTextInsideItsRectangle) {
    Stage stage;
    stage.Run(Interface);
    const Picture picture = stage.Draw("hello = label('Hello', 10, 20) hello.color = RGB(1, 0, 0)");
    Keep(picture, "label_hello");
    const Box red = Find(picture, IsRed), lit = Find(picture, IsLit);
    ASSERT_FALSE(red.IsEmpty());
    // Equal edges show that nothing faint or of another colour lies to the left of the text or
    // below it.
    EXPECT_EQ(lit.Left, red.Left);
    EXPECT_EQ(lit.Bottom, red.Bottom);
    const int width = std::stoi(stage.Eval("hello.width")), height = std::stoi(stage.Eval("hello.height"));
    // The glyph may start up to two pixels inside the rectangle, which begins at x = 10.
    EXPECT_GE(red.Left, 10);
    EXPECT_LE(red.Left, 12);
    EXPECT_GE(red.Top, 20);
    EXPECT_LE(red.Right, 10 + width);
    EXPECT_LE(red.Bottom, 20 + height);
    EXPECT_GT(red.Width(), width * 3 / 4);  // the text fills its rectangle
    EXPECT_GT(red.Height(), height / 2);
}

TEST(Label, AlignsWrapsAndCastsItsShadow) {
    Stage stage;
    stage.Run(Interface);
    // The row starts at x = 10 and is 140 wide, so it ends at 150 with its middle at 80.
    // ClampContent keeps that width; ResizeFreely would shrink it to the text and leave alignment
    // nothing to show.
    stage.Run(R"(
        row = label('ab', 10, 10)
        row.overflowMethod, row.width = LabelOverflow.ClampContent, 140
        row.color = RGB(1, 0, 0))");
    // Sets the alignment, draws again and gives the middle of the red pixels, so the three calls
    // below depend on `row` being the only red label.
    const auto centre = [&](const char* alignment) {
        const Box red = Find(stage.Draw(std::string("row.alignment = TextAlignment.") + alignment), IsRed);
        return (red.Left + red.Right) / 2;
    };
    EXPECT_LT(centre("Left"), 30);
    EXPECT_NEAR(centre("Center"), 80, 3);
    EXPECT_GT(centre("Right"), 130);

    const Picture wrapped = stage.Draw(R"(
        row.alignment = TextAlignment.Left
        row.text, row.width, row.overflowMethod = 'Ram ram ram', 50, LabelOverflow.ResizeHeight)");
    EXPECT_EQ(stage.Eval("row.processedText"), "Ram\nram\nram");
    // Three lines span two line steps and the height of a glyph, which is more than two line
    // heights.
    EXPECT_GT(Find(wrapped, IsRed).Height(), 2 * std::stoi(stage.Eval("font:GetLineHeight(20)")));

    const Picture shadowed = stage.Draw(R"(
        row.text, row.overflowMethod = 'H', LabelOverflow.ResizeFreely
        row.effectStyle, row.effectColor, row.effectDistance = LabelEffect.Shadow, RGB(0, 1, 0), Vector2.New(3, 3))");
    Keep(shadowed, "label_shadow");
    const Box red = Find(shadowed, IsRed), green = Find(shadowed, IsGreen);
    ASSERT_FALSE(green.IsEmpty());
    // The shadow lies below and to the right, and the text covers it where both fall.
    EXPECT_EQ(green.Right, red.Right + 3);
    // Only the right and bottom edges are compared, because there the shadow sticks out from under
    // the text by its distance of 3.
    EXPECT_EQ(green.Bottom, red.Bottom + 3);
    EXPECT_TRUE(IsRed(shadowed.Pixel(red.Left, shadowed.Height() - 1 - (red.Top + red.Bottom) / 2)));
}

TEST(Label, ALongTextDrawsTheSameWhenItsWidgetFillsAgain) {
    Stage stage;
    stage.Run(Interface);
    // Long enough that the label keeps no copy of its quads beside its widget's, and prints again instead.
    const Picture first = stage.Draw(R"(
        long = label(string.rep('Ram ', 400), 0, 0)
        long.overflowMethod, long.fontSize = LabelOverflow.ResizeHeight, 8
        long:SetDimensions(160, 120)
        long.color, long.effectStyle, long.effectColor = RGB(1, 0, 0), LabelEffect.Shadow, RGB(0, 1, 0))");
    // Two blank pictures would be equal too, so both the text and its shadow have to be there
    // before the comparison means anything.
    ASSERT_FALSE(Find(first, IsRed).IsEmpty());
    ASSERT_FALSE(Find(first, IsGreen).IsEmpty());
    // Makes the widgets fill their geometry again although no property of the label has changed.
    // The second picture must match the first exactly, pixel for pixel.
    const Picture again = stage.Draw("WidgetTools.MarkChildrenChanged(ui.SceneObject)");
    for (int y = 0; y < first.Height(); ++y) {
        for (int x = 0; x < first.Width(); ++x)
            ASSERT_EQ(first.Pixel(x, y), again.Pixel(x, y)) << x << ", " << y;
    }
}

// Builds three-byte sequences by hand, which is right from U+0800 to U+FFFF. For 0x4E00 the parts
// are 4, 56 and 0, giving the bytes E4 B8 80.
constexpr const char* Ideographs = R"(
    -- The UTF-8 of `count` ideographs from U+4E00 on.
    function ideographs(count)
        local parts = {}
        for c = 0x4E00, 0x4E00 + count - 1 do
            parts[#parts + 1] = string.char(0xE0 + math.floor(c / 4096), 0x80 + math.floor(c / 64) % 64, 0x80 + c % 64)
        end
        return table.concat(parts)
    end
)";

TEST(Label, KeepsItsGlyphsWhileTheTextureGrowsOrIsFilledAgain) {
    Stage stage;
    stage.Run(Interface);
    stage.Run(Ideographs);
    // Each label gets a font of its own, so that disturbing one font cannot touch the other label.
    // The limit of 256 leaves `small` no room to grow.
    stage.Run(R"(
        growing = DynamicFont.New({'DejaVu Sans'}, 20)
        growing.FallbackNames = {'WenQuanYi Micro Hei'}
        a = label('Castle', 10, 10) a.font, a.color = growing, RGB(1, 0, 0)
        small = DynamicFont.New({'DejaVu Sans'}, 20)
        small.FallbackNames = {'WenQuanYi Micro Hei'}
        small:SetMaxTextureSize(256)
        b = label('Keep', 10, 60) b.font, b.color = small, RGB(0, 1, 0))");
    const Picture before = stage.Draw();
    ASSERT_FALSE(Find(before, IsRed).IsEmpty());
    ASSERT_FALSE(Find(before, IsGreen).IsEmpty());

    // One font doubles its texture a few times, the other has to empty its own and fill it again.
    const std::string area = "growing.TextureWidth * growing.TextureHeight";
    const int areaBefore = std::stoi(stage.Eval(area));
    // The generations are noted before the requests, as the checks below need the old values. The
    // requests go straight to the fonts; neither label is changed by the script.
    const Picture after = stage.Draw(R"(
        generations = {growing.Generation, small.Generation}
        growing:RequestCharactersInTexture(ideographs(1500))
        small:RequestCharactersInTexture(ideographs(400)))");
    // Eight times the area means at least three doublings.
    EXPECT_GE(std::stoi(stage.Eval(area)), 8 * areaBefore);
    EXPECT_EQ(
        stage.Eval(
            "small.TextureWidth, growing.Generation > generations[1], small.Generation > generations[2]"),
        "256, true, true");
    Keep(after, "label_kept_glyphs");
    // The glyphs have moved within their textures, so labels still using the old places would draw
    // something else. Not one pixel may differ.
    EXPECT_EQ(after.CountDifferences(before), 0);
}

bool IsBlue(Color c) {
    return c.b > 0.3f && c.r < 0.2f && c.g < 0.2f;
}

// Three Arabic words in three colours: read from the right, the first two fill the first line.
TEST(Label, PrintsArabicFromTheRightAndWrapsItFromItsStart) {
    Stage stage;
    stage.Run(Interface);
    // The mode is on before the label is made, so its text is laid out right to left from the
    // start.
    QelCore::IsArabic = true;
    const std::string castle = "\u0642\u0644\u0639\u0629", gold = "\u0630\u0647\u0628",
                      peace = "\u0633\u0644\u0627\u0645";
    const Picture picture =
        stage.Draw("words = label('[ff0000]" + castle + "[-] [00ff00]" + gold + "[-] [0000ff]" + peace +
                   "[-]', 10, 10) "
                   "words.overflowMethod, words.width = LabelOverflow.ResizeHeight, 110 "
                   "words.alignment = TextAlignment.Right");
    Keep(picture, "label_arabic");
    const Box red = Find(picture, IsRed), green = Find(picture, IsGreen), blue = Find(picture, IsBlue);
    ASSERT_FALSE(red.IsEmpty() || green.IsEmpty() || blue.IsEmpty());
    EXPECT_GT(red.Left, green.Right);             // the first word stands at the right
    // Letters differ in height, so the tops of two words on one line need not be equal.
    EXPECT_LT(std::abs(red.Top - green.Top), 4);  // on one line
    EXPECT_GT(blue.Top, red.Bottom - 2);          // the third on the next
    EXPECT_NEAR(blue.Right, red.Right, 2);        // both at the right edge
    EXPECT_NEAR(red.Right, 10 + 110, 3);
    EXPECT_EQ(stage.Eval("words.baseLevel"), "1");
}

// A bitmap font from content, drawn at twice the size it was made at.
TEST(Label, DrawsWithABitmapFontFromContent) {
    // The sheet holds two glyphs of 4 by 8 pixels: a solid block for character 49, `1`, and a
    // drawn `4` for character 52. An advance of 5 leaves one dark column after each glyph.
    Stage stage(
        {{"assets/fonts/digits.png", Paint({"wwww.w.w", "wwww.w.w", "wwww.w.w", "wwww.w.w", "wwww.www",
                                            "wwww...w", "wwww...w", "wwww...w"})
                                         .EncodePng()},
         {"assets/fonts/digits.asset", R"({"Class": "BitmapFont", "Texture": "fonts/digits.png", "Size": 8,
                     "Baseline": 8, "LineHeight": 10, "Glyphs": [
                     {"Char": 49, "X": 0, "Y": 0, "Width": 4, "Height": 8, "Advance": 5},
                     {"Char": 52, "X": 4, "Y": 0, "Width": 4, "Height": 8, "Advance": 5}]})"}});
    stage.Run(Interface);
    BitmapFont* digits = nullptr;
    ResManager::LoadAsset<BitmapFont>("fonts/digits.asset", [&](bool, Object* asset, AbstractLoader*) {
        digits = static_cast<BitmapFont*>(asset);
    });
    // No frame is stepped after LoadAsset, so the callback must already have run by now.
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->Glyphs.size(), 2u);
    stage.Run("shown = label('141', 20, 20) shown.fontSize = 16");
    // The script makes the label with the usual font, and the bitmap font then replaces it from
    // C++. The path finds the right object because this is the only label on the stage.
    auto* shown = SceneObject::Find("UI Root/Label")->GetComponent<WidgetLabel>();
    shown->SetFont(digits);
    EXPECT_EQ(stage.Eval("shown.font.IsDynamic, shown.font.Size"), "false, 8");
    const Picture picture = stage.Draw();
    Keep(picture, "label_bitmap");
    const Box lit = Find(picture, IsLit);
    EXPECT_EQ(lit.Left, 20);
    EXPECT_EQ(lit.Top, 20);
    // Size 16 from a font of size 8 doubles everything: two advances of 10 and the last glyph's
    // width of 8 make 28, and the height of 8 becomes 16.
    EXPECT_EQ(lit.Width(), 2 * 10 + 8);
    EXPECT_EQ(lit.Height(), 16);
    // The gap between the glyphs is dark, and so is the left column of the middle one, at twice its size; the
    // texture is filtered, so the test is for more or less than half.
    const auto lit_ = [&](int x, int y) {
        return Brightness(picture.Pixel(x, picture.Height() - 1 - y)) > 0.5f;
    };
    // The middle glyph starts at x = 30, and each of its columns is two pixels wide: 30 and 31 are
    // its empty first column, 32 and 33 the left stroke, 36 and 37 the right one. Row 34 is 14
    // below the top, in the glyph's last row.
    EXPECT_TRUE(lit_(21, 30));
    EXPECT_FALSE(lit_(29, 30));
    EXPECT_FALSE(lit_(30, 22));
    EXPECT_TRUE(lit_(33, 22));
    EXPECT_FALSE(lit_(32, 34));  // the 4's left stroke ends at its crossbar
    EXPECT_TRUE(lit_(37, 34));
}

TEST(Typewriter, RevealsTheTextInItsOrderWithPausesAndCallsBackOnce) {
    Stage stage;
    stage.Run(Interface);
    // The full text is drawn before the effect is added, to have a width to compare the end with.
    const Picture whole = stage.Draw("typed = label('Go. Now', 10, 10) typed.color = RGB(1, 0, 0)");
    const int width = Find(whole, IsRed).Width();
    // Ten characters a second at fifty frames a second: one every five frames, and half a second after the stop.
    stage.Run(R"(
        typer = typed.SceneObject:AddComponent(TypewriterEffect)
        typer.charsPerSecond, typer.delayOnPeriod = 10, 0.5
        finished = 0
        typer.onFinished = function() finished = finished + 1 end)");
    const Picture first = stage.Draw();
    const Box shown = Find(first, IsRed);
    EXPECT_FALSE(shown.IsEmpty());
    EXPECT_LT(shown.Width(), width / 3);
    stage.Step(14);
    EXPECT_EQ(stage.Eval("typer.typed, typer.isActive"), "3, true");
    // Twenty frames are 0.4 seconds, less than the pause of 0.5, so the count must not move.
    stage.Step(20);
    EXPECT_EQ(stage.Eval("typer.typed"), "3");  // still pausing after the full stop
    stage.StepUntil("not typer.isActive");
    // The seven characters include the space.
    EXPECT_EQ(stage.Eval("typer.typed, finished"), "7, 1");
    EXPECT_EQ(Find(stage.Draw(), IsRed).Width(), width);
    // Further frames must not call onFinished again.
    stage.Step(3);
    EXPECT_EQ(stage.Eval("finished"), "1");
}

}  // namespace
}  // namespace qel::test
