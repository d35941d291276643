#include "engine/base/text.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/widgets/text/bitmap_font.h"
#include "engine/widgets/text/widget_text.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

/// Every character 10 pixels wide and 10 high, so that a region of 50 holds five.
BitmapFont& EvenFont() {
    BitmapFont& font = Create<BitmapFont>();
    font.Texture = &Create<Texture2D>(4, 4);
    font.Size = 10;
    font.Baseline = 8;
    const std::u32string characters =
        U"abcdefghijklmnopqrstuvwxyzABCDEFGH0123456789.,!?()[]#$@-/ 中文字符测试，。😀"
        U"\u3011\u201D\u00A0";
    for (const char32_t c : characters)
        font.Glyphs.push_back({.Char = static_cast<int>(c), .Width = 1, .Height = 1, .Advance = 10});
    return font;
}

struct Case {
    std::string Text, Wrapped;
    bool Fits = true;
};

class Wrapping : public testing::Test {
protected:
    TestClient Client;
    WidgetText::Settings Settings{.Font = &EvenFont(), .FontSize = 10, .RegionWidth = 50};

    void Expect(const std::vector<Case>& cases, bool keepCharCount = false, bool ellipsis = false) {
        for (const auto& [text, wrapped, fits] : cases) {
            std::u16string result;
            EXPECT_EQ(WidgetText::WrapText(Settings, Text::ToUtf16(text), result, keepCharCount, ellipsis),
                      fits)
                << text;
            EXPECT_EQ(Text::ToUtf8(result), wrapped) << text;
        }
    }

    void ExpectRightToLeft(const std::vector<Case>& cases, bool ellipsis = false) {
        for (const auto& [text, wrapped, fits] : cases) {
            std::u16string result;
            EXPECT_EQ(WidgetText::WrapTextRightToLeft(Settings, Text::ToUtf16(text), result, false, ellipsis),
                      fits)
                << text;
            EXPECT_EQ(Text::ToUtf8(result), wrapped) << text;
        }
    }
};

TEST_F(Wrapping, BreaksAtSpacesBeforeEastAsianCharactersAndInsideLongWords) {
    Expect({
        {"hello world", "hello\nworld"},
        {"hello   world", "hello\nworld"},  // the spaces after a break go with it
        {"abcdefgh", "abcde\nfgh"},
        {"ab\ncdefgh", "ab\ncdefg\nh"},
        {"中文字符测试", "中文字符测\n试"},
        {"ab中文字符", "ab中文字\n符"},
        // A fullwidth comma or full stop stays with the character before it.
        {"中文字符测，", "中文字符\n测，"},
        {"中文字符测。", "中文字符\n测。"},
        {"中文字符，，", "中文字符，\n，"},  // ... unless that is a closing mark too
        {"[ff0000]hello[-] world", "[ff0000]hello[-]\nworld"},
        {"hello[b]world", "hello[b]\nworld"},  // a line that ends in a tag keeps it
        {"😀😀😀😀😀😀", "😀😀😀😀😀\n😀"},
        {"", ""},
    });
}

TEST_F(Wrapping, KeepsWordsWholeWhenSeparating) {
    Expect({{"ab.cdefgh", "ab.cd\nefgh"}, {"see #tag5x!", "see\n#tag5\nx!"}});
    Settings.SeparateText = true;
    Expect({
        {"ab.cdefgh", "ab.\ncdefg\nh"},  // a word longer than the line is still cut
        {"x=abcdef", "x=\nabcde\nf"},
        {"see #tag5x!", "see\n#tag5\nx!"},
        {"(ab)cdefg", "(ab)\ncdefg"},
        {"中文abcd", "中文\nabcd"},
    });
}

TEST_F(Wrapping, KeepsTheCharacterCountForTyping) {
    Expect({{"hello  world", "hello\n worl\nd"}, {"abcdefgh", "abcde\nfgh"}}, true);
    // Nothing typed is left out, even where it does not fit.
    Settings.MaxLines = 1;
    Expect({{"hello world", "hello\nworld", false}}, true);
}

TEST_F(Wrapping, CutsWhatTheRegionCannotHoldWithAnEllipsis) {
    Settings.MaxLines = 2;
    Expect({{"aaaaa bbbbb ccccc", "aaaaa\nbbbbb", false}, {"ab\ncd", "ab\ncd"}});
    Expect({{"aaaaa bbbbb ccccc", "aaaaa\nbb...", false}, {"ab\ncd\nef", "ab\ncd...", false}}, false, true);
    Settings.MaxLines = 0;
    Settings.RegionHeight = 25;  // two lines of 10 and a half, at most
    Expect({{"aaaaa bbbbb ccccc", "aaaaa\nbbbbb", false}});
}

TEST_F(Wrapping, FillsRightToLeftLinesFromTheEnd) {
    ExpectRightToLeft({
        {"ccc bbb aaa", "aaa\nbbb\nccc"},
        {"dd cc bb aa", "bb aa\ndd cc"},
        {"abcdefgh", "defgh\nabc"},
        {"cc bb\naa", "cc bb\naa"},
        // Each line carries the markup that is open on it, since the lines change their order.
        {"[ff0000]ccc bbb[-] aaa", "aaa\n[ff0000]bbb[-]\n[ff0000]ccc[-]"},
    });
    Settings.MaxLines = 2;
    ExpectRightToLeft({{"ddd ccc bbb aaa", "aaa\n...bb", false}}, true);
}

TEST_F(Wrapping, CarriesEveryOpenTagOntoEachRightToLeftLine) {
    ExpectRightToLeft({
        // Nested, across paragraphs, left open, closed out of order, a colour closer with nothing to close,
        // and a link as long as a colour tag, which "[-]" closes too.
        {"[b]aaa [ff0000]bbb ccc[-] ddd[/b]",
         "[b]ddd[/b]\n[b][ff0000]ccc[-][/b]\n[b][ff0000]bbb[-][/b]\n[b]aaa[/b]"},
        {"[url=x]aa bb[/url] [i]cc dd\nee ff[/i]", "[i]cc dd[/i]\n[url=x]aa bb[/url]\n[i]ee ff[/i]"},
        {"[00ff00ff]aaa bbb ccc", "[00ff00ff]ccc[-]\n[00ff00ff]bbb[-]\n[00ff00ff]aaa[-]"},
        {"[b]aaa [i]bbb[/b] ccc[/i] [-]ddd", "[-]ddd\n[i]ccc[/i]\n[b][i]bbb[/b][/i]\n[b]aaa[/b]"},
        {"[u][s][c]aa bb[/s] cc[/u] dd[/c]", "[u][c]cc[/u] dd[/c]\n[u][s][c]aa bb[/s][/c][/u]"},
        {"[url=ab]aa [ff0000]bb[-] cc[/url] dd", "[url=ab]cc[/url] dd\n[url=ab]aa [ff0000]bb[-][/url]"},
    });
}

}  // namespace
}  // namespace qel::test
