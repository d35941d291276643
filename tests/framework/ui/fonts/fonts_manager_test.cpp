/*
 * Checks which fallback fonts the main font gets for the game language, and that it then has the
 * glyphs the game shows. A test client is started with a list of supported languages and, where it
 * matters, a native answer that picks one of them; the manager's font is then read from Lua or
 * C++. The last test also calls the font template directly, with fonts of its own, to see how
 * entries are matched to a language.
 */
#include "engine/base/text.h"
#include "engine/world/scene_object.h"
#include "framework/ui/fonts/fonts_manager.h"
#include "framework/ui/fonts/language_fonts.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;

// The names here are lower case, while the native side answers in the form zh_CN; GetGameLang
// gives the lower-case form.
const std::string Languages = R"({"support_langs": ["en_us", "zh_cn", "ko_kr", "ar_ae", "fr_fr"]})";

TEST(FontsManager, GivesTheMainFontTheFallbacksOfTheGameLanguageAndWarmsItUp) {
    TestClient client({.Files = {{"config.json", Languages}}, .Answers = {{"getLang", "zh_CN"}}});
    EXPECT_EQ(client.Eval("QelUtils.GetGameLang(), FontsManager.Instance:GetFont().Name"), "zh_cn, Main");
    EXPECT_THAT(client.Eval("table.concat(FontsManager.Instance._font.FamiliesInUse, ',')"),
                "DejaVu Sans,WenQuanYi Micro Hei,Noto Sans Arabic");

    // Every ideograph of the warm-up is in the texture already, so asking again changes nothing.
    const std::string_view text = FontsManager::WarmUpText();
    // Each of these ideographs takes three bytes in UTF-8, so 4000 of them make 12,000 bytes.
    EXPECT_EQ(text.size(), 4000u * 3);
    DynamicFont& font = *FontsManager::Instance().GetFont();
    const int width = font.Glyphs().Width(), height = font.Glyphs().Height();
    const uint32_t generation = font.Generation();
    EXPECT_GE(width * height, 1024 * 1024);
    font.RequestCharactersInTexture(std::string(text));
    EXPECT_EQ(font.Generation(), generation);
    EXPECT_EQ(font.Glyphs().Width() * font.Glyphs().Height(), width * height);
    EXPECT_EQ(client.Eval("FontsManager.Instance._font:HasCharacter('한')"), "true");
}

// Every character that the sample shows in these languages has a glyph in some face of the main font.
TEST(FontsManager, LeavesNoCharacterOfChineseKoreanOrArabicWithoutAGlyph) {
    // The loop below asks for one UTF-16 unit at a time. That works while the text stays below
    // U+10000; a character beyond it would be split into two surrogates, neither of which has a
    // glyph.
    const std::u16string shown = Text::ToUtf16(std::string(FontsManager::WarmUpText()) +
                                               "성이 함락되었습니다. 왕이 기다립니다. 한국어 키보드" +
                                               "城堡已经陷落，国王在等待。【战报】“胜利”");
    TestClient client({.Files = {{"config.json", Languages}}});
    for (const char* language : {"zh_CN", "ko_KR", "en_US", "ar_AE"}) {
        // The answer has to be set before the restart for the new language to take effect, and the
        // font is fetched again in each round because the restart ends the old one.
        client.Native.Answer("getLang", language);
        client.Restart();
        DynamicFont& font = *FontsManager::Instance().GetFont();
        std::u16string missing;
        for (const char16_t c : shown) {
            if (c != u' ' && !font.HasCharacter(c)) missing += c;
        }
        EXPECT_EQ(Text::ToUtf8(missing), "") << language;
    }
    // The loop ended with ar_AE, so this is the main font as set up for Arabic.
    DynamicFont& font = *FontsManager::Instance().GetFont();
    // The presentation forms that shaping gives, the ligatures among them.
    for (char16_t c = 0xFE80; c <= 0xFEFC; ++c) EXPECT_TRUE(font.HasCharacter(c)) << int(c);
    // Lies outside the range of the loop above, so it is asked for on its own.
    EXPECT_TRUE(font.HasCharacter(0xFDF2));
}

TEST(FontsManager, LeavesTheFallbacksOfALanguageWithoutAnEntry) {
    TestClient client({.Files = {{"config.json", Languages}}, .Answers = {{"getLang", "fr_FR"}}});
    EXPECT_EQ(client.Eval("QelUtils.GetGameLang(), #FontsManager.Instance._font.FallbackNames"), "fr_fr, 0");
    // The template's entries apply in order, and the first game font is the main one whether or not one matched.
    DynamicFont& main = Create<DynamicFont>();
    DynamicFont& other = Create<DynamicFont>();
    other.FontNames = {"DejaVu Serif"};
    auto& holder = SceneObject::Create("fonts").AddComponent<LanguageFonts>();
    holder.gameFonts = {
        {&main, {{"ko_kr", {"A"}}, {"ko_kr", {"B"}}}},
        {&other, {{"ko_kr", {"C"}}}},
    };
    Ref<DynamicFont> picked;
    holder.SetupFontNames("ko_kr", picked);
    EXPECT_EQ(picked.Get(), &main);
    // An empty language clears picked, which still held main, but leaves the fallbacks of the call
    // before: the first names below are still A, from the earlier of main's two entries, and C.
    holder.SetupFontNames("", picked);
    EXPECT_EQ(picked.Get(), nullptr);
    // Indexing an empty list would be undefined, so the test stops here if either font got no
    // fallback.
    ASSERT_FALSE(main.FallbackNames().empty());
    ASSERT_FALSE(other.FallbackNames().empty());
    EXPECT_EQ(main.FallbackNames()[0] + other.FallbackNames()[0], "AC");
}

}  // namespace
}  // namespace qel::test
