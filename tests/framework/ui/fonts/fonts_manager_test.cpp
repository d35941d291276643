#include "framework/ui/fonts/fonts_manager.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;

const std::string Languages = R"({"support_langs": ["en_us", "zh_cn", "ko_kr", "ar_ae", "fr_fr"]})";

TEST(FontsManager, GivesTheMainFontTheFallbacksOfTheGameLanguageAndWarmsItUp) {
    TestClient client({.Files = {{"config.json", Languages}}, .Answers = {{"getLang", "zh_CN"}}});
    EXPECT_EQ(client.Eval("QelUtils.GetGameLang(), FontsManager.Instance:GetFont().Name"), "zh_cn, Main");
    EXPECT_THAT(client.Eval("table.concat(FontsManager.Instance._font.FamiliesInUse, ',')"),
                "DejaVu Sans,WenQuanYi Micro Hei,Noto Sans Arabic");

    // Every ideograph of the warm-up is in the texture already, so asking again changes nothing.
    const std::string_view text = FontsManager::WarmUpText();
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

TEST(FontsManager, LeavesTheFallbacksOfALanguageWithoutAnEntry) {
    TestClient client({.Files = {{"config.json", Languages}}, .Answers = {{"getLang", "fr_FR"}}});
    EXPECT_EQ(client.Eval("QelUtils.GetGameLang(), #FontsManager.Instance._font.FallbackNames"), "fr_fr, 0");
    // The template's entries apply in order, and the first game font is the main one whether or not one matched.
    client.Run(R"(
        local main, other = DynamicFont.New({'DejaVu Sans'}), DynamicFont.New({'DejaVu Serif'})
        local holder = SceneObject.New('fonts'):AddComponent(LanguageFonts)
        holder.gameFonts = {
            {font = main, languageFonts = {{language = 'ko_kr', fontNames = {'A'}}, {language = 'ko_kr', fontNames = {'B'}}}},
            {font = other, languageFonts = {{language = 'ko_kr', fontNames = {'C'}}}},
        }
        picked = holder:SetupFontNames('ko_kr')
        same, nothing = picked == main, holder:SetupFontNames('')
        names = main.FallbackNames[1] .. other.FallbackNames[1])");
    EXPECT_EQ(client.Eval("same, nothing, names"), "true, nil, AC");
}

}  // namespace
}  // namespace qel::test
