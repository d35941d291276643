#include "engine/base/files.h"
#include "engine/base/image.h"
#include "support/paths.h"
#include "support/stage.h"

namespace qel::test {
namespace {

/// Writes what the stage shows below build/pictures, for a look at it.
void Keep(const Picture& picture, const std::string& name) {
    Image image{picture.Width(), picture.Height(), {}, false};
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Color c = picture.Pixel(x, y);
            for (const float channel : {c.r, c.g, c.b, 1.0f})
                image.Pixels.push_back(uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255));
        }
    }
    Files::CreateDirectories(BuildPath("pictures"));
    Files::Replace(BuildPath("pictures/" + name + ".png"), image.EncodePng());
}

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
    int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
    bool IsEmpty() const { return Right < Left; }
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
};

template <class Test>
Box Find(const Picture& picture, Test test) {
    Box box;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (!test(picture.Pixel(x, picture.Height() - 1 - y))) continue;
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x),
                   std::max(box.Bottom, y)};
        }
    }
    return box;
}

bool IsRed(Color c) {
    return c.r > 0.3f && c.g < 0.2f && c.b < 0.2f;
}

bool IsGreen(Color c) {
    return c.g > 0.3f && c.r < 0.2f;
}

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
    EXPECT_EQ(lit.Left, red.Left);
    EXPECT_EQ(lit.Bottom, red.Bottom);
    const int width = std::stoi(stage.Eval("hello.width")), height = std::stoi(stage.Eval("hello.height"));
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
    stage.Run(R"(
        row = label('ab', 10, 10)
        row.overflowMethod, row.width = LabelOverflow.ClampContent, 140
        row.color = RGB(1, 0, 0))");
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
    EXPECT_GT(Find(wrapped, IsRed).Height(), 2 * std::stoi(stage.Eval("font:GetLineHeight(20)")));

    const Picture shadowed = stage.Draw(R"(
        row.text, row.overflowMethod = 'H', LabelOverflow.ResizeFreely
        row.effectStyle, row.effectColor, row.effectDistance = LabelEffect.Shadow, RGB(0, 1, 0), Vector2.New(3, 3))");
    Keep(shadowed, "label_shadow");
    const Box red = Find(shadowed, IsRed), green = Find(shadowed, IsGreen);
    ASSERT_FALSE(green.IsEmpty());
    // The shadow lies below and to the right, and the text covers it where both fall.
    EXPECT_EQ(green.Right, red.Right + 3);
    EXPECT_EQ(green.Bottom, red.Bottom + 3);
    EXPECT_TRUE(IsRed(shadowed.Pixel(red.Left, shadowed.Height() - 1 - (red.Top + red.Bottom) / 2)));
}

}  // namespace
}  // namespace qel::test
