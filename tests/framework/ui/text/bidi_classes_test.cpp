/*
 * Runs each case as one Lua expression in a test client and compares the values, joined by commas,
 * with a string, to see how Lua arguments reach the bidi calls. B, Type and alef are Lua globals
 * set first, so the later expressions rely on them.
 */
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

TEST(BidiFromLua, TakesDefaultsFlagsAndNil) {
    TestClient client;
    client.Run("B, Type, alef = Bidi.BidiInterface, WidgetLabel.ArabicType, '\u0627'");
    for (const auto& [call, result] : std::initializer_list<std::pair<std::string, std::string>>{
             {"B.GetBaseLevel(alef), B.GetBBCodeBaseLevel('[b]' .. alef), B.GetHtmlBaseLevel('<b>' .. alef)",
              "1, 1, 1"},
             {"B.GetDisplay(alef .. '!'), B.GetDisplay('&RLM;a!'), B.GetDisplay('&RLM;a!', 2, true)",
              "!\uFE8D, &RLM;a!, !a"},
             {"B.GetDisplay('a #7', 1, false, Type.Cs_to + Type.Et_to)", "#7 a"},
             {"B.GetBBCodeDisplay('[b]' .. alef .. '[/b]')", "[b]\uFE8D[/b]"},
             {"B.GetBBCodeDisplay(B.AddALM('10-20'), 1, Type.Alm)", "20-10"},
             {"B.GetDisplay('a!', -1)", "a!"},
             {"B.GetBaseLevel(nil), B.GetBBCodeBaseLevel(), B.GetHtmlBaseLevel()", "0, 0, 0"},
             {"B.GetDisplay(nil), B.GetBBCodeDisplay(nil), B.AddALM(nil)", "nil, nil, nil"},
         }) {
        EXPECT_EQ(client.Eval(call), result) << call;
    }
    // A table is refused with an error that names the function and the argument, while nil above
    // passes without one.
    EXPECT_THAT(client.ErrorOf("B.GetDisplay({})"), testing::HasSubstr("GetDisplay: argument 1"));
}

}  // namespace
}  // namespace qel::test
