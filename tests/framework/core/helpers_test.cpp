/*
 * Covers the choice of the game language and the small helpers for text, numbers and scene
 * objects. Tables of cases drive the language and text tests, so one row shows one rule. The
 * language is settled during the start, which is why that loop sets its three sources first and
 * then restarts the client. The scene test builds a single chain of objects and asks for paths and
 * children along it.
 */
#include "engine/base/failure.h"
#include "engine/base/preferences.h"
#include "framework/core/app_flags.h"
#include "framework/core/script_helpers.h"
#include "framework/core/string_ext.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

TEST(Language, ComesFromTheFileThePreferenceOrTheDevice) {
    TestClient client({.Files = {{"config.json", R"({
        "support_langs": ["ben_in", "en_us", "pt_pt", "zh_tw", "ko_kr", "ar_ae"],
        "special_langs": {"yue_hk": "zh_tw"}})"}}});
    // The file wins over the preference, and the preference over the device. Expected holds the
    // language, IsKo and IsArabicLang.
    const struct {
        std::string File, Preference, Device, Expected, Locale;
    } cases[] = {
        {"ko_kr", "ar_ae", "pt_PT", "ko_kr, true, false", "ko_KR"},
        {"", "ar", "pt_PT", "ar_ae, false, true", "ar_SA"},
        {"", "", "PT_BR", "pt_pt, false, false", "pt_BR"},
        {"", "", "yue_hk", "zh_tw, false, false", "zh_TW"},
        {"", "", "en_gb", "ben_in, false, false", "en_EN"},
        {"", "", "fi_fi", "en_us, false, false", "en_EN"},
        {"", "", "", "en_us, false, false", "en_EN"},
    };
    // A name not in support_langs goes through special_langs, as yue_hk does, or is matched by its
    // language letters. The first entry containing them wins: "en" from en_gb is found in ben_in,
    // which stands before en_us. With no match, as for fi_fi, the result is en_us. The locale is
    // chosen separately, so PT_BR plays in pt_pt but reports pt_BR.
    for (const auto& row : cases) {
        client.Native.Answer("readSdcardFile", row.File);
        client.Native.Answer("getLang", row.Device);
        Preferences::SetString("Drovia.Lang", row.Preference);
        client.Restart();
        EXPECT_EQ(client.Eval("QelUtils.GetGameLang(), QelUtils.IsKo(), QelUtils.IsArabicLang()"),
                  row.Expected);
        // The client sets a language at its own start too, so only the last call belongs to this
        // row.
        EXPECT_EQ(client.Native.TakeCalls("setLanguage").back(), "setLanguage(\"" + row.Locale + "\")");
    }
    EXPECT_EQ(client.Native.TakeCalls("readSdcardFile").back(), R"(readSdcardFile("com.example.game.lang"))");
    EXPECT_EQ(client.Eval(
                  "QelUtils.IsSupportLang(''), QelUtils.IsSupportLang(nil), QelUtils.IsSupportDeviceLang()"),
              "true, false, false");
}

TEST(Helpers, SafeSubstringNeverSplitsAPair) {
    const char16_t H = 0xD83D, L = 0xDE00;
    const struct {
        std::u16string Text;
        int Start, Length;
        std::u16string Expected;
    } cases[] = {
        {{'a', H, L, 'b'}, 2, 1, {H, L}},
        {{'a', H, L, 'b'}, 0, 2, u"a"},
        {{'a', H, L, 'b'}, 1, 10, {H, L, 'b'}},
        {u"ab", 2, 1, u""},
        {{L, L, 'a'}, 1, 2, u"a"},
        {{L, 'a'}, 0, 0, u""},
        {{L}, 0, 1, u""},
    };
    // A start inside a pair moves back to its first half while the end stays: start 2, length 1
    // covers 1 to 3. An end inside a pair moves back as well, so 0 to 2 becomes 0 to 1. Second
    // halves without a first are skipped at the start, and a length past the end is cut off.
    AppFlags::UseSafeSubstring = true;
    for (const auto& row : cases)
        EXPECT_EQ(StringExt::SafeSubstring(row.Text, row.Start, row.Length), row.Expected);
    // With the flag off this is a plain substring: it splits pairs, and it throws when the length
    // reaches past the end.
    AppFlags::UseSafeSubstring = false;
    EXPECT_EQ(StringExt::SafeSubstring(cases[0].Text, 2), (std::u16string{L, 'b'}));
    EXPECT_THROW(StringExt::SafeSubstring(u"ab", 1, 2), Failure);
}

TEST(Helpers, ParseAndInterpolate) {
    // Spaces around the number and one sign are accepted. Anything else, including a number too
    // large for 32 bits, gives the fallback 7.
    const std::pair<const char*, int> numbers[] = {
        {" +42 ", 42}, {"-2147483648", INT32_MIN}, {"3000000000", 7}, {"4x", 7}, {"+-1", 7}, {"", 7}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(StringExt::ToInt32(text, 7), value) << text;
    EXPECT_EQ(QelUtils::LinearInterpokation(10, 0, 1, 2, 20, true), 1);
    EXPECT_EQ(QelUtils::LinearInterpokation(10, 0, 1, 2, 20, false), 0);
    // The ray starts at the second point and runs along the first vector to height 0. From height
    // 4, falling 2 per step, it takes 2 steps, so x = 0 + 2 * 1 = 2 and z stays 3.
    EXPECT_EQ(QelUtils::Tracing({1, -2, 0}, {0, 4, 3}), Vector3(2, 0, 3));
    // One question mark stands for each character outside ASCII, also for the emoji, which takes
    // two units in UTF-16.
    EXPECT_EQ(QelUtils::Str2Byte("aé😀"), "a??");
}

TEST(Helpers, FindObjectsAndNameTheirPaths) {
    TestClient client;
    client.Run(R"(
        U, nodes = QelUtils, {}
        for i = 1, 13 do
            nodes[i] = U.CreateSceneObject(tostring(i))
            if i > 1 then U.SetTransformParent(nodes[i], nodes[i - 1]) end
        end)");
    // A full path runs from the object upwards and ends after 11 names, so 2 and 1 are missing. A
    // child path runs downwards and leaves out the named ancestor.
    EXPECT_EQ(client.Eval("U.GetFullPath(nodes[13]), U.GetChildPath(nodes[5], '2'), U.GetFullPath(nil)"),
              "13/12/11/10/9/8/7/6/5/4/3, 3/4/5, ");
    // FindChild looks at direct children, and 3 is a grandchild of 1.
    EXPECT_EQ(client.Eval("U.FindChild(nodes[1], '3'), U.FindDeepChild(nodes[1], '7/8').Name, "
                          "nodes[1]:ComponentByName('2/3', 'Transform').Name"),
              "nil, 8, 3");
    // A window layer ends the path and is not part of it.
    EXPECT_EQ(client.Run("nodes[3].Name = 'UI_WindowLayer_1' return U.GetFullPath(nodes[5])"), "5/4");
    // The rotation comes back as it was set, without being scaled to unit length.
    EXPECT_EQ(
        client.Run("nodes[2]:SetLocalRotation(1, 2, 3, 4) return nodes[2].Transform:GetLocalRotation()"),
        "1, 2, 3, 4");
    EXPECT_EQ(client.Run(R"(
        local value, velocity, rises = 0, 0, true
        for _ = 1, 200 do
            local before = value
            value, velocity = U.SmoothDamp1(value, 10, velocity, 0.3)
            rises = rises and value >= before and value <= 10
        end
        return rises, value > 9.99)"),
              "true, true");
}

}  // namespace
}  // namespace qel::test
