/*
 * Tests the layout of HTML text with a fake device whose fonts and images have fixed sizes, so
 * that every position can be worked out by hand. The compiler asks the registered device for fonts
 * and images while compiling; drawing then makes these append one line of text per call to the
 * device's list, which the tests compare. The device is registered globally, so the fixture
 * registers it before each test and releases it afterwards. Further tests feed damaged or extreme
 * text and check limits instead of positions.
 */
#include "engine/html/html_compiler.h"
#include "engine/html/html_engine.h"
#include "engine/html/html_source.h"
#include "support/mutation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <map>

namespace qel {
namespace {

/// Every code point is 10 pixels wide (bold ones 12), and as high as the font's size.
struct FakeFont final : HtmlFont {
    using HtmlFont::HtmlFont;
    int32_t LineSpacing() override { return Size; }
    int32_t WhiteSize() override { return 5; }
    HtmlSize Measure(const std::string& text) override {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the others gives the
        // number of code points.
        const auto points = std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; });
        return {static_cast<int32_t>(points) * (Bold ? 12 : 10), Size};
    }
    void Draw(const std::string& id, HtmlRect rect, HtmlColor color, const std::string& text, bool effectPass,
              HtmlEffect, HtmlColor, int32_t, const std::string& link, HtmlUserData) override {
        // Effects such as outlines call Draw in extra passes; leaving these out records each text
        // once.
        if (!effectPass)
            Drawn->push_back(fmt::format("text '{}' {},{} {}x{} #{:08X} {} {}", text, rect.X, rect.Y, rect.W,
                                         rect.H, color.ToUInt32(), link, id));
    }
    std::vector<std::string>* Drawn = nullptr;
};

struct FakeImage final : HtmlImage {
    int32_t Width() override { return 30; }
    int32_t Height() override { return 24; }
    void Draw(const std::string& id, HtmlRect rect, HtmlColor, const std::string& link,
              HtmlUserData) override {
        Drawn->push_back(
            fmt::format("image {} {},{} {}x{} {} {}", Source, rect.X, rect.Y, rect.W, rect.H, link, id));
    }
    std::string Source;
    std::vector<std::string>* Drawn = nullptr;
};

struct FakeDevice final : HtmlDevice {
    HtmlFont* LoadFont(const std::string& face, int32_t size, bool bold, bool italic) override {
        auto& font = fonts[fmt::format("{}{}{}{}", face, size, bold ? "b" : "", italic ? "i" : "")];
        // The comma puts both assignments under the if. The map owns the font and hands out a
        // plain pointer, so fonts and the list they write to live as long as the device.
        if (!font) font = std::make_unique<FakeFont>(face, size, bold, italic), font->Drawn = &drawn;
        return font.get();
    }
    HtmlImage* LoadImage(const std::string& source, int32_t) override {
        auto& image = images[source];
        if (!image) image = std::make_unique<FakeImage>(), image->Source = source, image->Drawn = &drawn;
        return image.get();
    }
    void FillRect(HtmlRect rect, HtmlColor color, HtmlUserData) override {
        drawn.push_back(
            fmt::format("box {},{} {}x{} #{:08X}", rect.X, rect.Y, rect.W, rect.H, color.ToUInt32()));
    }
    void OnRelease() override { ++releases; }

    std::map<std::string, std::unique_ptr<FakeFont>> fonts;
    std::map<std::string, std::unique_ptr<FakeImage>> images;
    std::vector<std::string> drawn;
    int releases = 0;
};

class HtmlLayout : public testing::Test {
protected:
    void SetUp() override { HtmlEngine::RegisterDevice(device); }
    void TearDown() override { HtmlEngine::ReleaseDevice(); }

    std::vector<std::string> Draw(const std::string& html, int32_t width = 200, int32_t maxLines = 1000) {
        // The list is emptied first, so the result holds only this call's output. The 4 is the
        // space between lines that appears in the expected positions.
        device->drawn.clear();
        compiler.Compile(html, width, 4);
        compiler.Draw(0, nullptr, maxLines);
        return device->drawn;
    }

    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    HtmlCompiler compiler;
};

TEST_F(HtmlLayout, LaysOutRunsOfOneStyleAndWrapsAtWords) {
    struct Case {
        std::string Html;
        int32_t Width;
        std::vector<std::string> Drawn;
    };
    // A blank between words or runs counts 5 for the layout, but a run is measured as a whole with
    // 10 for the blank, hence 110 for 'hello world'. In the third case 'bold' starts at 10 + 5 and
    // ends at 63, so 'big' starts at 68; the smaller texts sit at the bottom of the line of height
    // 30. An empty line still takes 20 + 4.
    const Case cases[] = {
        {"hello world", 200, {"text 'hello world' 0,0 110x20 #FFFFFFFF  "}},
        // 5 + 5 letters and a blank of 5 do not fit into 100: the second word begins the next line, 4 below.
        {"hello world", 100, {"text 'hello' 0,0 50x20 #FFFFFFFF  ", "text 'world' 0,24 50x20 #FFFFFFFF  "}},
        {"a <b>bold</b> <font color=\"#FF0000\" size=\"30\">big</font>",
         200,
         {"text 'a' 0,10 10x20 #FFFFFFFF  ", "text 'bold' 15,10 48x20 #FFFFFFFF  ",
          "text 'big' 68,0 30x30 #FF0000FF  "}},
        {"<p align=\"center\">mid</p><div align=\"right\">end</div>",
         100,
         {"text 'mid' 35,0 30x20 #FFFFFFFF  ", "text 'end' 70,24 30x20 #FFFFFFFF  "}},
        {"one<br><br>two", 200, {"text 'one' 0,0 30x20 #FFFFFFFF  ", "text 'two' 0,48 30x20 #FFFFFFFF  "}},
        // Ideographs break anywhere, and a closing mark stays with the one before it.
        {"你好，世界",
         25,
         {"text '你' 0,0 10x20 #FFFFFFFF  ", "text '好，' 0,24 20x20 #FFFFFFFF  ",
          "text '世界' 0,48 20x20 #FFFFFFFF  "}},
        // A word wider than the line is cut.
        {"abcdefgh",
         30,
         {"text 'abc' 0,0 30x20 #FFFFFFFF  ", "text 'def' 0,24 30x20 #FFFFFFFF  ",
          "text 'gh' 0,48 20x20 #FFFFFFFF  "}},
        {"&lt;&amp;&bogus; &#xZZ;", 300, {"text '<&&bogus; &#xZZ;' 0,0 160x20 #FFFFFFFF  "}},
    };
    for (const Case& test : cases) EXPECT_EQ(Draw(test.Html, test.Width), test.Drawn) << test.Html;
}

TEST_F(HtmlLayout, GivesLinksImagesAndBoxesTheirPlaces) {
    const auto drawn = Draw("<a href=\"castle:7\" id=\"go\">go</a> <img src=\"emo/smile\"> "
                            "<font bgcolor=\"#00000080\">dark</font> <img src=\"emo/big\" width=\"2000000\" "
                            "height=\"-5\">");
    // Boxes come first on their line, under everything else.
    EXPECT_THAT(drawn,
                testing::ElementsAre("box 60,4 40x20 #00000080", "text 'go' 0,4 20x20 #FFFFFFFF castle:7 go",
                                     "image emo/smile 25,0 30x24  ", "text 'dark' 60,4 40x20 #FFFFFFFF  ",
                                     "image emo/big 0,28 4096x0  "));
    EXPECT_EQ(compiler.LineCount(), 2);
    EXPECT_EQ(compiler.CompiledHeight(), 28);
    EXPECT_EQ(compiler.MaxLineWidth(), 4096);

    // The limit of 2 applies to drawing only: two lines take 20 + 4 + 20 = 44, while all three
    // stay compiled at 68.
    Draw("one<br>two<br>three", 200, 2);
    EXPECT_EQ(compiler.LineCount(), 3);
    EXPECT_EQ(compiler.DrewHeight(), 44);
    EXPECT_EQ(compiler.CompiledHeight(), 68);
}

TEST_F(HtmlLayout, JoinsRunsOfOneStyleOnlyWhenAsked) {
    EXPECT_EQ(Draw("<b>a</b><b>b</b>").size(), 2u);
    compiler.MergeSameTextChunks = true;
    EXPECT_THAT(Draw("<b>a</b><b>b</b>"), testing::ElementsAre("text 'ab' 0,0 24x20 #FFFFFFFF  "));
}

TEST_F(HtmlLayout, TurnsRightToLeftLinesRound) {
    // The first function tells whether a line runs from right to left, here marked by an R, and
    // the second reorders a text. The line is laid out from the right edge: 'Rab' takes 170 to
    // 200, and after a blank of 5 'cd' ends at 165 and starts at 141.
    HtmlCompiler::TextDirection = {[](const std::string& text) { return text.starts_with("R"); },
                                   [](const std::string& text, bool rightToLeft) {
                                       return rightToLeft ? std::string(text.rbegin(), text.rend()) : text;
                                   }};
    const auto drawn = Draw("Rab <b>cd</b>", 200);
    // The hooks are shared by all compilers, so they are taken out again before other tests lay
    // out text.
    HtmlCompiler::TextDirection = {};
    EXPECT_THAT(drawn, testing::ElementsAre("text 'dc' 141,0 24x20 #FFFFFFFF  ",
                                            "text 'baR' 170,0 30x20 #FFFFFFFF  "));
}

TEST_F(HtmlLayout, StaysBoundedOnHostileText) {
    std::string nested, closed;
    for (int i = 0; i < 10000; ++i) nested += "<font color=\"#FF0000\"><b>x";
    for (int i = 0; i < 10000; ++i) closed += "<i>";
    for (int i = 0; i < 10000; ++i) closed += "</i><u>";
    const std::string megabyte(1 << 20, 'w');
    std::string words;
    while (words.size() < (1 << 20)) words += "word 你好 ";
    const std::string cases[] = {
        nested,
        closed + "end",
        "<font size=\"99999999999999999999\">huge</font><img src=\"a/b\" width=\"-99999999999\">",
        "<font size=\"-3\" color=\"#GGGGGG\" effect=\"outline\" effectsize=\"9999\">tiny</font>",
        "&#1114112; &#0; &#xD800; &amp &ampamp; &#99999999999999; &",
        megabyte,
        words,
        std::string("\xFF\xFE<b>\x80\xC0</b>\0zero", 16),
    };
    for (const std::string& html : cases) {
        const auto start = std::chrono::steady_clock::now();
        compiler.Compile(html, 300, 4);
        compiler.Draw(0, nullptr, 100000);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The generous limit is there to catch work that grows with the square of the text, as a
        // megabyte without a single break could cause.
        EXPECT_LT(seconds, 5) << html.substr(0, 60);
        EXPECT_LE(compiler.LineCount(), HtmlCompiler::MaxLines);
        EXPECT_LE(compiler.MaxLineWidth(), HtmlCompiler::MaxImageSize);
    }
    // The compiler still holds the last case, whose few characters fit on one line.
    EXPECT_EQ(compiler.LineCount(), 1);
}

TEST(HtmlSource, DropsTagsBeyondTheDepthAndKeepsTheText) {
    // At a depth of 1 the inner opener goes but its closer stays, and </b> makes room again for
    // <u>. Tags without content such as br and img take up no depth, and a > within quotes does
    // not end a tag. Comments and unfinished tags count as text.
    EXPECT_EQ(HtmlSource::LimitDepth("<b><i>x</i></b><u>y", 1), "<b>x</i></b><u>y");
    EXPECT_EQ(HtmlSource::LimitDepth("<b><br><img src='>'><i>x", 1), "<b><br><img src='>'>x");
    EXPECT_EQ(HtmlSource::LimitDepth("a < b <!-- <i> --> <p", 0), "a < b <!-- <i> --> <p");
    // A closer of something not open closes nothing.
    EXPECT_EQ(HtmlSource::LimitDepth("<b></i><u>", 1), "<b></i>");
}

TEST_F(HtmlLayout, SurvivesDamagedText) {
    const std::string chat =
        "<p align=\"center\"><font color=\"#FFCC00\" size=\"24\">Sir <b>Aldric</b></font> "
        "took <a href=\"castle:12\">the keep</a> <img src=\"emoticons/crown\" fps=\"8\"> "
        "&amp; <font bgcolor=\"#336699\" effect=\"shadow\">你好，세계</font><br/>done</p>";
    std::mt19937 random(1709);
    for (int i = 0; i < 2000; ++i) {
        // Widths run from -50 to 349 and so include zero and negative ones. The cast comes before
        // the subtraction because the unsigned result would otherwise wrap round below 50.
        compiler.Compile(test::Mutate(chat, random), int32_t(random() % 400) - 50, int32_t(random() % 10));
        compiler.Draw(0, nullptr, 50);
        ASSERT_LE(compiler.DrewHeight(), compiler.CompiledHeight());
    }
}

TEST(HtmlEngineSettings, ParsesColoursAndReleasesReplacedDevices) {
    // Six digits imply an alpha of 255, and eight give it last: hexadecimal 80 is 128. Digits may
    // be in either case, but the # and the exact length are required.
    EXPECT_EQ(HtmlEngine::ParseColor("#FF4444"), (HtmlColor{255, 68, 68, 255}));
    EXPECT_EQ(HtmlEngine::ParseColor("#ff444480"), (HtmlColor{255, 68, 68, 128}));
    for (const char* bad : {"", "FF4444", "#FF444", "#FF44GG", "#FF4444FF00"})
        EXPECT_EQ(HtmlEngine::ParseColor(bad), std::nullopt) << bad;

    auto first = std::make_shared<FakeDevice>(), second = std::make_shared<FakeDevice>();
    HtmlEngine::RegisterDevice(first);
    // Registering the same device again must not release it; only a different device or
    // ReleaseDevice does, and just once.
    HtmlEngine::RegisterDevice(first);
    EXPECT_EQ(first->releases, 0);
    HtmlEngine::RegisterDevice(second);
    EXPECT_EQ(first->releases, 1);
    HtmlEngine::ReleaseDevice();
    EXPECT_EQ(second->releases, 1);
    EXPECT_EQ(HtmlEngine::Device(), nullptr);

    HtmlCompiler compiler;
    // Without a device there are no fonts to measure with, so compiling yields no lines instead of
    // failing.
    compiler.Compile("no device", 100, 0);
    EXPECT_EQ(compiler.LineCount(), 0);
}

}  // namespace
}  // namespace qel
