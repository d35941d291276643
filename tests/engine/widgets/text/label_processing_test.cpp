/*
 * Builds labels through short scripts in a TestClient and compares what they make of their text:
 * processed string, base level, alignment, font size, links and material. Each test first runs the
 * Labels script, since the later snippets use its globals `ui`, `font` and `label`. Eval gives
 * several values back as one string, joined by a comma and a space. The native flag
 * QelCore::IsArabic switches the right-to-left mode, so its place among the script calls matters.
 */
#include "framework/core/qel_core.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::HasSubstr;

// Castle has its letters in reading order. CastleShown has their joined presentation forms in
// drawing order from the left, so the last letter comes first, in its final form.
const std::string Castle = "\u0642\u0644\u0639\u0629", CastleShown = "\uFE94\uFECC\uFEE0\uFED7";

constexpr const char* Labels = R"(
    ui = WidgetTools.CreateUI()
    font = FontsManager.Instance:GetFont()
    function label(text, pivot)
        local made = WidgetTools.AddLabel(ui.SceneObject, font, '', 1)
        made.pivot = pivot or WidgetPivot.Center
        made.overflowMethod = LabelOverflow.ResizeFreely
        made.text = text
        return made
    end
)";

/// Each row: the code that sets up `l`, then what `l.processedText, l.baseLevel` gives.
struct Row {
    std::string Setup;
    std::string Shown;
    int Level;
};

// Each setup has to leave its label in the global `l`, which is read and then destroyed here, so
// that rows sharing a client do not pile up labels. The row for 'Gold 5' expects "Gold 5, 0".
void ExpectRows(TestClient& client, const std::vector<Row>& rows) {
    for (const auto& [setup, shown, level] : rows) {
        client.Run(setup);
        EXPECT_EQ(client.Eval("l.processedText, l.baseLevel"), shown + ", " + std::to_string(level)) << setup;
        client.Run("Object.DestroyNow(l.SceneObject)");
    }
}

TEST(LabelProcessing, PassesItsTextThroughTheDirectionFacadeOnlyWhenItShould) {
    TestClient client;
    client.Run(Labels);
    client.Run("castle = '" + Castle + "'");
    ExpectRows(client,
               {
                   {"l = label(castle .. '!')", Castle + "!", 0},  // the mode is off
                   {"l = label('') l.isCustomLabel = true l.text = castle .. '!'", "!" + CastleShown, 1},
               });
    // With the mode on, the text `castle!` comes out as "!" and the shaped word, at level 1.
    // Colour tags stay around their word while the 5 after it moves to the front; text without
    // Arabic letters keeps level 0.
    QelCore::IsArabic = true;
    ExpectRows(client,
               {
                   {"l = label(castle .. '!')", "!" + CastleShown, 1},
                   {"l = label('') l.AutoFixArabic = false l.text = castle .. '!'", Castle + "!", 0},
                   // The letter-mark flag puts any text right to left.
                   {"l = label('') l.arabicType = WidgetLabel.ArabicType.Alm l.text = '10-20'", "20-10", 1},
                   {"l = label('[ffcc00]' .. castle .. '[-] 5')", "5 [ffcc00]" + CastleShown + "[-]", 1},
                   {"l = label('Gold 5')", "Gold 5", 0},
               });
    // The numbers between the bars are combined, 1 and 4 into 5, and the `x` adds nothing.
    client.Run("l = label('') QelUtils.SetUILabelArabic(l, '1|x|4')");
    EXPECT_EQ(client.Eval(
                  "l.arabicType, WidgetLabel.IsSelectArabicType(l.arabicType, WidgetLabel.ArabicType.Et_to)"),
              "5, true");
    // A label processed before the mode changed follows it.
    client.Run("l = label(castle)");
    // No script touches the label between this switch and the next read, so the read itself has to
    // show text made for the new mode.
    QelCore::IsArabic = false;
    EXPECT_EQ(client.Eval("l.processedText"), Castle);
}

TEST(LabelProcessing, MakesTextBoldWithMarkupOnly) {
    TestClient client;
    client.Run(Labels);
    // After C++ and Lua have each undone their escapes, the first text holds a backslash and an
    // `n`, two characters that the label turns into a real line break. Without supportEncoding no
    // tags are added, since they would be drawn as text.
    ExpectRows(client, {
                           {"l = label('Take\\\\nit') l.boldText = true", "[b]Take\nit[/b]", 0},
                           {"l = label('Take') l.supportEncoding = false l.boldText = true", "Take", 0},
                           {"l = label('Take') l.boldText = true l.boldText = false", "Take", 0},
                       });
    // Bold glyphs are wider.
    EXPECT_EQ(client.Eval("(function() local a, b = label('Wall'), label('Wall') b.boldText = true "
                          "return b.width > a.width end)()"),
              "true");
}

TEST(LabelProcessing, MirrorsItsAlignmentOnceInRightToLeftMode) {
    TestClient client;
    client.Run(Labels);
    QelCore::IsArabic = true;
    // Automatic takes its side from the pivot: TopLeft counts as left and becomes Right, while Top
    // has no side and stays. An explicit alignment wins over the pivot.
    for (const auto& [pivot, before, after] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"TopLeft", "Automatic", "Right"},
             {"Top", "Automatic", "Automatic"},
             {"TopRight", "Automatic", "Left"},
             {"Left", "Left", "Right"},
             {"Center", "Right", "Left"},
             {"Center", "Justified", "Justified"},
         }) {
        // The second StartArabicInit must change nothing; mirroring again would turn Left to Right
        // and back to Left.
        client.Run("l = label('x', WidgetPivot." + pivot + ") l.alignment = TextAlignment." + before +
                   " l.isflipVert = true l:StartArabicInit() l:StartArabicInit()");
        EXPECT_EQ(client.Eval("l.alignment == TextAlignment." + after + ", l.isFlipVertDone"), "true, true")
            << pivot << " " << before;
        // While mirrored, what scripts set is mirrored too.
        if (before == "Left") {
            // The alignment already reads Right here, so the script goes through Center to make
            // setting Right a real change.
            EXPECT_EQ(client.Eval(
                          "(function() l.alignment = TextAlignment.Center l.alignment = TextAlignment.Right "
                          "return l.alignment == TextAlignment.Left end)()"),
                      "true");
        }
    }
    // Without isflipVert the call leaves the label alone, even in this mode.
    client.Run("plain = label('x', WidgetPivot.TopLeft) plain:StartArabicInit()");
    EXPECT_EQ(client.Eval("plain.alignment == TextAlignment.Automatic, plain.isFlipVertDone"), "true, false");
}

TEST(LabelProcessing, ShrinksCutsAndKeepsPairsWhole) {
    TestClient client;
    client.Run(Labels);
    // The raw string leaves the decimal escapes to Lua, which makes them one four-byte character,
    // a surrogate pair in UTF-16. Twelve of them cannot fit a width of 60, so the label has to
    // break between them.
    client.Run(R"(
        shrunk = label('A rather long dispatch from the north')
        shrunk.overflowMethod = LabelOverflow.ShrinkContent
        shrunk:SetDimensions(120, 40)
        cut = label('')
        cut.overflowMethod, cut.useEllipsis = LabelOverflow.ClampContent, true
        cut:SetDimensions(80, 24)
        cut.text = 'A rather long dispatch'
        QelApp.UseSafeSubstring = true
        emoji = label('')
        emoji.overflowMethod, emoji.width = LabelOverflow.ResizeHeight, 60
        emoji.text = string.rep('\240\159\152\128', 12))");
    EXPECT_EQ(client.Eval("shrunk.finalFontSize < shrunk.fontSize, shrunk.printedSize.y <= 40"),
              "true, true");
    EXPECT_THAT(client.Eval("cut.processedText"), testing::EndsWith("..."));
    EXPECT_EQ(client.Eval("cut.processedText:find('\\n')"), "nil");
    // Every line holds whole faces: four bytes each.
    EXPECT_EQ(client.Eval("(function() for line in emoji.processedText:gmatch('[^\\n]+') do "
                          "if #line % 4 ~= 0 then return false end end return "
                          "emoji.processedText:find('\\n') ~= nil end)()"),
              "true");
}

TEST(LabelProcessing, FindsItsLinksAndTakesTheSharedMaterialWithoutDepthOffset) {
    TestClient client;
    client.Run(Labels);
    client.Run(R"(
        l = label('Read [url=orders]the orders[/url] now')
        link = l.links[1])");
    EXPECT_EQ(client.Eval("#l.links, link.Url, #link.Rects"), "1, orders, 1");
    // The middle of the link is the link; the first word is not.
    client.Run(R"(
        local r = link.Rects[1]
        inside = l.Transform:TransformPoint(Vector3.New(r.x + r.width / 2, r.y + r.height / 2, 0))
        outside = l.Transform:TransformPoint(Vector3.New(r.x - 20, r.y + r.height / 2, 0)))");
    // The link's rectangle is in the label's own space, hence TransformPoint. The second point
    // lies 20 units left of the link, on `Read`.
    EXPECT_EQ(client.Eval("l:GetUrlAtPosition(inside), l:GetUrlAtPosition(outside)"), "orders, ");

    EXPECT_EQ(client.Eval("l.material == font.Material"), "true");
    client.Run("l.considerZOff = true other = label('x') other.considerZOff = true");
    EXPECT_EQ(
        client.Eval(
            "l.material.Shader.Name, l.material == other.material, l.material == WidgetLabel.fontZOffMat"),
        "Unlit/Text Zoff, true, true");
    // The depth-offset material is shared by labels through a static field, which a restart has to
    // clear.
    client.Restart();
    EXPECT_EQ(client.Eval("WidgetLabel.fontZOffMat"), "nil");
}

}  // namespace
}  // namespace qel::test
