/*
 * Feeds labels random, damaged and very large text through the script client and passes when
 * nothing fails or takes too long. The first test changes the label's settings and text each
 * round, runs a frame and reads the results back; the second times a few extreme texts. What the
 * labels show is not compared with anything.
 */
#include "support/mutation.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <chrono>

namespace qel::test {
namespace {

// Text from a server can be anything: labels show it or cut it, but never crash, hang or split a character.
TEST(HostileText, EveryLabelSurvivesDamagedTextInEveryMode) {
    TestClient client;
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        l = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), '', 1)
        QelApp.UseSafeSubstring = true)");
    // Whole tags, unfinished ones and text in several scripts are joined at random, so tags also
    // end up unclosed, nested or closed without having been opened.
    const std::vector<std::string> pieces{"\u0642\u0644\u0639\u0629",
                                          "\u0644\u0627",
                                          "城堡",
                                          "성이",
                                          "\xF0\x9F\x98\x80",
                                          "\xED\xA0\xBD",
                                          " ",
                                          "\n",
                                          "[b]",
                                          "[/b]",
                                          "[-]",
                                          "[ffcc00]",
                                          "[FFCC0080]",
                                          "[url=x]",
                                          "[/url]",
                                          "[ff00",
                                          "[url=",
                                          "[",
                                          "]",
                                          "，",
                                          "word",
                                          "12",
                                          "&RLI;",
                                          "\u200F",
                                          "\t",
                                          "\u2029",
                                          "\u00A0"};
    // The fixed seed lets a build repeat the same rounds, so a failing one can be reached again.
    std::mt19937 random(11);
    for (int round = 0; round < 600 && !HasFailure(); ++round) {
        std::string text;
        for (int count = random() % 30; count > 0; --count) text += pieces[random() % pieces.size()];
        // Every third text is damaged further after joining, which also breaks the pieces
        // themselves.
        if (round % 3 == 0) text = Mutate(text, random);
        // The ranges include useless values on purpose: sizes from -5 to 54, and widths and
        // heights from 0. The cast to int comes before the subtraction because the generator's
        // numbers are unsigned and would wrap below zero.
        client.Run(fmt::format("l.overflowMethod, l.isCustomLabel, l.separateText, l.useEllipsis, "
                               "l.supportEncoding = {}, {}, {}, {}, {} "
                               "l.fontSize, l.maxLineCount, l.alignment = {}, {}, {} l:SetDimensions({}, {})",
                               random() % 4, random() % 2 ? "true" : "false", random() % 2 ? "true" : "false",
                               random() % 2 ? "true" : "false", random() % 2 ? "true" : "false",
                               int(random() % 60) - 5, random() % 3, random() % 5, random() % 300,
                               random() % 100));
        client.Run("l.text = " + fmt::format("'{}'", [&] {
                       std::string escaped;
                       // Writing each byte as a decimal escape carries quotes, line breaks and
                       // broken sequences into the Lua literal unchanged. A short escape such as
                       // \9 cannot swallow a digit after it, since the next byte starts with a
                       // backslash too.
                       for (const unsigned char c : text) escaped += fmt::format("\\{}", int(c));
                       return escaped;
                   }()));
        client.Step();
        // Reading these properties runs their getters on the text after the frame.
        client.Run("local _ = l.processedText, l.links, l.printedSize");
    }
}

TEST(HostileText, HugeAndDeeplyNestedTextTakesLittleTime) {
    TestClient client;
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        l = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), '', 1)
        l.overflowMethod = LabelOverflow.ShrinkContent
        l:SetDimensions(400, 300))");
    // The entries are Lua expressions, so the script builds the long strings itself. The sentence
    // has 15 characters, which makes 1050000 of them.
    for (const std::string& text :
         {std::string("string.rep('[b]', 10000) .. 'x' .. string.rep('[/b]', 10000)"),
          std::string("string.rep('[ff0000]', 10000) .. 'x'"),
          std::string("string.rep('The ram rolls. ', 70000)"),
          std::string("string.rep('\\216\\176', 200000)")}) {
        for (const char* rightToLeft : {"false", "true"}) {
            // Both the assignment and the frame are timed, so it doesn't matter in which of them
            // the label does its work.
            const auto start = std::chrono::steady_clock::now();
            client.Run(std::string("l.isCustomLabel = ") + rightToLeft + " l.text = " + text);
            client.Step();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The limit holds for each text in each mode separately, eight measurements in all.
            EXPECT_LT(seconds, 20) << text << " " << rightToLeft;
        }
    }
}

}  // namespace
}  // namespace qel::test
