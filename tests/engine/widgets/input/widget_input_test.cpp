/*
 * Drives a real input field on a label from finger press to submitted value, with the label,
 * camera and field built by a script. Fingers, keys and native messages are queued from C++,
 * client steps carry them through the engine, and the outcome is read back by evaluating script
 * expressions as text. The script's globals, such as `field`, `label` and `submitted`, are
 * therefore the state that the C++ side and the scripts share. A field takes typing only while
 * selected, so the tests select it before they type.
 */
#include "engine/world/input.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

/// A field in a UI of its own, and the screen point of its middle.
constexpr const char* MakeField = R"(
    ui = WidgetTools.CreateUI(nil)
    camera = WidgetTools.FindCamera(ui)
    label = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), "", 1)
    label:SetDimensions(300, 40)
    label.overflowMethod = LabelOverflow.ClampContent
    label.supportEncoding = true
    label.useEllipsis = true
    field = label.SceneObject:AddComponent(WidgetInput)
    field.defaultText = "Say something"
    submitted, changes = {}, 0
    field.onSubmit = function() submitted[#submitted + 1] = field.value end
    field.onChange = function() changes = changes + 1 end
    local middle = camera:WorldToScreenPoint(label.Transform.Position)
    x, y = middle.x, middle.y)";

class InputField : public testing::Test {
protected:
    void SetUp() override {
        client.Run(MakeField);
        client.Step();
    }

    // Down and up are queued together, so the press is a tap without movement. The steps after it
    // let the field react before a test looks.
    void Press(Vector2 at) {
        Input::Report::Finger(0, TouchPhase::Began, at);
        Input::Report::Finger(0, TouchPhase::Ended, at);
        client.Step(2);
    }
    Vector2 Middle() { return {std::stof(client.Eval("x")), std::stof(client.Eval("y"))}; }

    void Native(const char* entry, const char* text) {
        Activity::SendMessage(entry, text);
        client.Step(2);
    }

    TestClient client;
};

TEST_F(InputField, TypesComposesAndDeletesOnceSelectedByAPress) {
    EXPECT_EQ(client.Eval("label.text, field.isSelected"), "Say something, false");
    Press(Middle());
    // While selected, the label shows the raw value, so tags such as `[b]` can be edited as plain
    // characters. Encoding and ellipsis come back once the field is deselected, as checked after
    // the submission below.
    EXPECT_EQ(
        client.Eval("field.isSelected, label.supportEncoding, label.useEllipsis, label.supportInputting"),
        "true, false, false, true");
    EXPECT_THAT(client.Native.TakeCalls("showKeyboard"),
                testing::ElementsAre("showKeyboard(0, false, false, false)", "showKeyboard()"));
    Native("KeyboardCommitText", "[b]Hi[/b] ");
    Native("ComposingTextEvent", "ni");
    // `[b]Hi[/b] ` is 3 + 2 + 4 + 1 = 10 units long, so the composed `ni` is selected from 10 to
    // 12.
    EXPECT_EQ(client.Eval("field.value, field.selectionStart, field.selectionEnd"), "[b]Hi[/b] ni, 10, 12");
    Native("ComposingTextEvent", "你");
    Native("FinishComposingTextEvent", "");
    Input::Report::Text("好");  // The window types too.
    client.Step(2);
    Native("DeleteSurroundingText", "1:0");
    EXPECT_EQ(client.Eval("field.value, label.text"), "[b]Hi[/b] 你, [b]Hi[/b] 你");
    // Two presses in one frame remove `你` and then the space before it, which leaves the closing
    // tag last.
    Input::Report::Key(KeyCode::Backspace, true);
    Input::Report::Key(KeyCode::Backspace, true, true);
    client.Step(2);
    EXPECT_EQ(client.Eval("field.value"), "[b]Hi[/b]");

    Native("KeyboardCommitText", "!\nignored");
    EXPECT_EQ(
        client.Eval("#submitted, submitted[1], field.isSelected, label.supportEncoding, label.useEllipsis"),
        "1, [b]Hi[/b]!, false, true, true");
    EXPECT_EQ(client.Eval("changes > 3"), "true");
}

TEST_F(InputField, SubmitsWhenTheKeyboardGoesAndLetsGoOnAPressElsewhere) {
    Press(Middle());
    Native("KeyboardCommitText", "gate");
    // The keyboard going away counts as submitting, unlike the press elsewhere below, which
    // deselects and leaves the count at 1.
    Native("KeyboardVisiabilityChanged", "false");
    EXPECT_EQ(client.Eval("#submitted, field.isSelected"), "1, false");
    EXPECT_THAT(client.Native.TakeCalls("hideKeyboard"), testing::SizeIs(1));

    Press(Middle());
    Press(Middle() + Vector2(0, 200));
    EXPECT_EQ(client.Eval("field.isSelected, #submitted"), "false, 1");

    // The last word and the keyboard's going, in one frame: the word is kept and submitted.
    Press(Middle());
    // Both messages are queued before a step, so they arrive in one frame. The value still holds
    // `gate` from the first submission, and the word is added to it.
    Activity::SendMessage("KeyboardCommitText", " shut");
    Activity::SendMessage("KeyboardVisiabilityChanged", "false");
    client.Step(2);
    EXPECT_EQ(client.Eval("#submitted, submitted[2], field.isSelected"), "2, gate shut, false");
}

TEST_F(InputField, APressPutsTheCaretWhereItLands) {
    Press(Middle());
    // `caretAt` moves the caret, then projects the caret object to the screen, which gives the
    // point to press for that index without knowing any glyph widths. The cursor ends at 13, the
    // length of the text, so the first press has to move it.
    client.Run(R"(
        field.value = "Hold the gate"
        local function caretAt(index)
            field.cursorPosition = index
            local caret = label.Transform:Find("caret")
            local at = camera:WorldToScreenPoint(caret.Position)
            return at.x, at.y
        end
        x4, y4 = caretAt(4)
        x0, y0 = caretAt(0)
        field.cursorPosition = 13)");
    const auto point = [&](const char* name) {
        return Vector2(std::stof(client.Eval(std::string("x") + name)),
                       std::stof(client.Eval(std::string("y") + name)));
    };
    // The press lands just beside the caret's place, so it must settle on the nearest gap between
    // characters, still index 4.
    Press(point("4") + Vector2(1, 0));
    EXPECT_EQ(client.Eval("field.cursorPosition, field.isSelected"), "4, true");
    Press(point("0") + Vector2(2, 0));
    EXPECT_EQ(client.Eval("field.cursorPosition"), "0");
    // The label is 300 wide, so 140 from its middle stays within its half width of 150.
    Press(Middle() + Vector2(140, 0));  // Past the end of the text, still on the field.
    EXPECT_EQ(client.Eval("field.cursorPosition"), "13");
    // Each press ends a composition first.
    EXPECT_THAT(client.Native.TakeCalls("forceFinishComposing"), testing::SizeIs(testing::Ge(3)));
}

TEST_F(InputField, MovesTheCaretAndDeletesAfterItWithTheDesktopKeys) {
    Press(Middle());
    client.Run("field.value = 'a😀bc'");
    // The release gets a step of its own, so that the next call with the same key is a new press.
    const auto key = [&](KeyCode code) {
        Input::Report::Key(code, true);
        client.Step();
        Input::Report::Key(code, false);
        client.Step();
        return client.Eval("field.cursorPosition, field.value");
    };
    // Setting the value left the caret at its end, 5, since the emoji counts as two units; the
    // first step left makes it 4.
    EXPECT_EQ(key(KeyCode::Left), "4, a😀bc");
    EXPECT_EQ(key(KeyCode::Left), "3, a😀bc");
    EXPECT_EQ(key(KeyCode::Left), "1, a😀bc");  // Over the pair at once.
    // Delete takes the whole pair after the caret, and the caret stays where it is.
    EXPECT_EQ(key(KeyCode::Delete), "1, abc");
    EXPECT_EQ(key(KeyCode::End), "3, abc");
    EXPECT_EQ(key(KeyCode::Right), "3, abc");
    EXPECT_EQ(key(KeyCode::Home), "0, abc");
    EXPECT_EQ(key(KeyCode::Delete), "0, bc");
    // Home left the caret at 0, so typed text goes in front of `bc` and not at the end.
    Input::Report::Text("x");
    client.Step(2);
    EXPECT_EQ(client.Eval("field.value, field.isSelected"), "xbc, true");
}

TEST_F(InputField, HidesAPasswordAndFixesArabic) {
    // Two letters and an emoji are four UTF-16 units but show three stars: the mask counts whole
    // characters.
    client.Run("field.inputType = WidgetInput.InputType.Password; field.value = 'سر😀'");
    EXPECT_EQ(client.Eval("label.text"), "***");
    client.Run("field.isSelected = true");
    EXPECT_THAT(client.Native.TakeCalls("showKeyboard"),
                testing::Contains("showKeyboard(0, false, false, true)"));
    client.Run("field.inputType = WidgetInput.InputType.Standard; field.isSupportArabic = true; field.value "
               "= 'لا 12'");
    // Shaped into a ligature, and read from the right with the number kept in its order.
    EXPECT_EQ(client.Eval("label.text"), "12 ﻻ");
    // With its input hidden the field shows the letters as they are, although Arabic support is
    // still on.
    client.Run("field.hideInput = true; field.value = 'لا'");
    EXPECT_EQ(client.Eval("label.text"), "لا");
}

TEST_F(InputField, ShowingArabicTypesWithTheEnginesOwnKeyboardOnTheWholeValue) {
    client.Run("field.isSupportArabic = true; field.value = 'سلام'");
    client.Native.TakeCalls("showKeyboard");
    Press(Middle());
    // The engine's keyboard, not the native input method's.
    EXPECT_THAT(client.Native.TakeCalls("showKeyboard"), testing::IsEmpty());
    Input::Report::Text(" عليكم");
    client.Step(2);
    // Four letters, a space and five letters make 10 units, and the caret stands after them. The
    // value keeps the order of typing; only the label is reshaped.
    EXPECT_EQ(client.Eval("field.value, field.selectionEnd, field.isSelected"), "سلام عليكم, 10, true");
    EXPECT_NE(client.Eval("label.text"), client.Eval("field.value"));  // Shown shaped, from the right.
    Input::Report::Key(KeyCode::Backspace, true);
    client.Step(2);
    EXPECT_EQ(client.Eval("field.value"), "سلام عليك");
    // A value the game sets goes to the keyboard, and typing goes on from it; the desktop keys edit nothing.
    client.Run("field.value = 'x'");
    client.Step();
    Input::Report::Key(KeyCode::Backspace, false);
    // Had Home moved the caret, the `y` would land in front and give `yx`.
    Input::Report::Key(KeyCode::Home, true);
    Input::Report::Text("y");
    client.Step(2);
    EXPECT_EQ(client.Eval("field.value, field.selectionEnd"), "xy, 2");
    Input::Report::Key(KeyCode::Return, true);
    client.Step(2);
    EXPECT_EQ(client.Eval("#submitted, submitted[1], field.isSelected"), "1, xy, false");

    // Escape cancels: nothing is submitted, what was typed stays.
    Press(Middle());
    Input::Report::Text("z");
    Input::Report::Key(KeyCode::Return, false);
    Input::Report::Key(KeyCode::Escape, true);
    client.Step(2);
    EXPECT_EQ(client.Eval("#submitted, field.value, field.isSelected"), "1, xyz, false");

    // Breaking lines, Return types one; the character limit holds on the keyboard's text too.
    client.Run(
        "field.onReturnKey = InputReturnKey.NewLine; field.characterLimit = 5; field.isSelected = true");
    client.Step();
    Input::Report::Key(KeyCode::Escape, false);
    Input::Report::Key(KeyCode::Return, true);
    // `xyz` and the line break take four of the five units allowed, so only the `a` of this text
    // fits.
    Input::Report::Text("abcdef");
    client.Step(2);
    EXPECT_EQ(client.Eval("field.value, field.isSelected"), "xyz\na, true");
    Input::Report::Text("b");
    client.Step(2);
    EXPECT_EQ(client.Eval("field.value"), "xyz\na");

    // Hiding its input, the field takes changes from the keyboard model again.
    client.Run("field.isSelected = false; field.hideInput = true; field.isSelected = true");
    // The keyboard is chosen when the field is selected, so the script deselects it before
    // changing `hideInput` and selects it again.
    EXPECT_THAT(client.Native.TakeCalls("showKeyboard"), testing::Contains("showKeyboard()"));
}

}  // namespace
}  // namespace qel::test
