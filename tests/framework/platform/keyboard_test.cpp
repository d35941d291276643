/*
 * Feeds text entry from direct calls, native messages and desktop input, then checks what
 * KeyboardWrapper makes of it. On its own the wrapper holds one frame's delta: how many characters
 * the field must drop, the text to insert and how much of it is still composing. Around a
 * ScreenKeyboard it forwards that keyboard's whole text instead. Desktop input becomes visible
 * through client.Step, and the delta model then takes it in with Update; Reset closes a frame. The
 * delta model is one shared instance, so tests reopen it to start afresh.
 */
#include "engine/host/screen.h"
#include "engine/world/input.h"
#include "engine/world/screen_keyboard.h"
#include "framework/platform/keyboard_wrapper.h"
#include "framework/platform/qel_sdk.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;

std::string Delta(const KeyboardWrapper& model) {
    // Prints the whole state in one string: '-3 '你' composing 1' means drop three characters from
    // the field, insert one, and that one is still composing.
    return fmt::format("-{} '{}' composing {}", model.leftMoveLen(), model.text(), model.composingLen());
}

TEST(Keyboard, TurnsInputMethodEventsIntoADelta) {
    KeyboardWrapper& model = KeyboardWrapper::Instance();
    struct Case {
        std::function<void(KeyboardWrapper&)> Events;
        std::string Delta;
    };
    // Deletion eats this frame's own text first and passes the remainder to the field: 'a' plus
    // 'b' less 4 leaves nothing and a move of 2. The second argument of DeleteSurroundingText,
    // text after the cursor, adds nothing to the delta. Lengths count UTF-16 units, so deleting 1
    // from the emoji leaves half a pair, which reads as U+FFFD.
    const Case cases[] = {
        {[](auto& m) { m.ComposingTextEvent("ni"), m.ComposingTextEvent("nih"); }, "-0 'nih' composing 3"},
        // The field already shows the three composing characters of the frame before.
        {[](auto& m) { m.ComposingTextEvent("nih"), m.Reset(), m.ComposingTextEvent("你"); },
         "-3 '你' composing 1"},
        {[](auto& m) { m.ComposingTextEvent("xy"), m.commitText("abc"); }, "-0 'abc' composing 0"},
        {[](auto& m) { m.DeleteSurroundingText(2, 5); }, "-2 '' composing 0"},
        {[](auto& m) { m.commitText("a"), m.ComposingTextEvent("b"), m.DeleteSurroundingText(4, 0); },
         "-2 '' composing 0"},
        {[](auto& m) {
             m.ComposingTextEvent("ab"), m.FinishComposingTextEvent(), m.DeleteSurroundingText(1, 0);
         },
         "-0 'a' composing 0"},
        {[](auto& m) { m.commitText("😀"), m.DeleteSurroundingText(1, 0); }, "-0 '\xEF\xBF\xBD' composing 0"},
    };
    for (const Case& test : cases) {
        // Opening with empty text clears what the case before left in the shared instance,
        // including its composing length.
        KeyboardWrapper::Open("");
        test.Events(model);
        EXPECT_EQ(Delta(model), test.Delta);
    }
    // The length of the composition outlasts the end of the frame.
    KeyboardWrapper::Open("");
    model.ComposingTextEvent("abc");
    model.Reset();
    EXPECT_EQ(Delta(model), "-0 '' composing 3");
    EXPECT_TRUE(model.isComposingBeforeInput());
}

TEST(Keyboard, TakesTheNativeAnswersAndShowsTheKeyboard) {
    TestClient client;
    KeyboardWrapper& model = KeyboardWrapper::Open("start", 4, false, false, true);
    // The call with the settings has to come before the bare one.
    EXPECT_THAT(client.Native.TakeCalls("showKeyboard"),
                ElementsAre("showKeyboard(4, false, false, true)", "showKeyboard()"));
    EXPECT_EQ(model.text(), "start");
    // Drops 'start' from the delta, so that the messages below begin with empty text.
    model.Reset();
    // In '3:9' the number before the colon is the count to delete. The message without a colon
    // changes nothing, and the 'x' sent with FinishComposingTextEvent is not inserted.
    for (auto [entry, text] :
         std::initializer_list<std::pair<const char*, const char*>>{{"ComposingTextEvent", "han"},
                                                                    {"ComposingRegionEvent", "2"},
                                                                    {"DeleteSurroundingText", "3:9"},
                                                                    {"DeleteSurroundingText", "no colon"},
                                                                    {"KeyboardCommitText", "한"},
                                                                    {"FinishComposingTextEvent", "x"}}) {
        Activity::SendMessage(entry, text);
    }
    client.Step();
    // "han" arrives; 2 of it count as composing, so deleting 3 takes those 2, then "h", then nothing more.
    EXPECT_EQ(Delta(model), "-0 '한' composing 0");
    EXPECT_TRUE(model.active() && !model.done());

    // The text is compared with its case: 'True' counts as hidden and finishes the entry, while
    // 'true' shows the keyboard and makes the finished entry active again.
    Activity::SendMessage("KeyboardVisiabilityChanged", "True");
    client.Step();
    EXPECT_TRUE(model.done());
    EXPECT_FALSE(model.active() || model.visible());
    Activity::SendMessage("KeyboardVisiabilityChanged", "true");
    client.Step();
    EXPECT_TRUE(model.visible() && model.active() && !model.done());

    // Forgets the calls made by Open, so that the last check sees just the one made from Lua.
    client.Native.TakeCalls("showKeyboard");
    // The native answer is the height left above the keyboard, and the result is the screen height
    // less that answer: H - (H - 300) = 300.
    client.Native.Answer("getKeyboardHeight", Screen::Height() - 300);
    EXPECT_EQ(client.Eval("QelSDK.Instance:GetKeyboardHeight()"), "300");
    client.Run("QelSDK.Instance:ForceFinishComposing(); QelSDK.Instance:ShowKeyboard(1, true, false, false)");
    EXPECT_THAT(client.Native.TakeCalls("forceFinishComposing"), ElementsAre("forceFinishComposing()"));
    EXPECT_THAT(client.Native.TakeCalls("showKeyboard"), ElementsAre("showKeyboard(1, true, false, false)"));
}

TEST(Keyboard, TakesTheWindowsTyping) {
    TestClient client;
    Input::Report::Text("before");
    client.Step();
    // Typed in the frame that opened the keyboard: not for this field.
    KeyboardWrapper& model = KeyboardWrapper::Open("");
    model.Update();
    EXPECT_EQ(Delta(model), "-0 '' composing 0");

    // Two compositions in one frame do not add up: the later one replaces the earlier.
    Input::Report::Composition("k");
    Input::Report::Composition("ka");
    client.Step();
    model.Update();
    model.Update();  // Once a frame.
    EXPECT_EQ(Delta(model), "-0 'ka' composing 2");
    model.Reset();

    Input::Report::Composition("");
    Input::Report::Text("か");
    // The third argument marks a repeat of a held key. Texts and keys must be applied in the order
    // they were reported: with the three deletions run last, '!' would be lost as well. The total
    // is 2 for the composition 'ka' and 2 for the repeats that find no text of this frame.
    Input::Report::Key(KeyCode::Backspace, true);
    Input::Report::Key(KeyCode::Backspace, true, true);
    Input::Report::Key(KeyCode::Backspace, true, true);
    Input::Report::Text("!");
    client.Step();
    model.Update();
    // The composition leaves the field; "か" comes and goes; two more go from the field; "!" stays.
    EXPECT_EQ(Delta(model), "-4 '!' composing 0");
    model.Reset();

    Input::Report::Key(KeyCode::Backspace, false);
    // Return is inserted as a line break and also raises a flag, which lasts until Reset.
    Input::Report::Key(KeyCode::Return, true);
    client.Step();
    model.Update();
    EXPECT_EQ(model.text(), "\n");
    EXPECT_TRUE(model.returnFromDesktop());
    model.Reset();
    EXPECT_FALSE(model.returnFromDesktop());
    Input::Report::Key(KeyCode::Return, false);
    Input::Report::Key(KeyCode::Escape, true);
    client.Step();
    model.Update();
    EXPECT_TRUE(model.done());
}

TEST(Keyboard, RepeatsAreTypingButNoNewPress) {
    TestClient client;
    Input::Report::Key(KeyCode::Left, true);
    client.Step();
    EXPECT_TRUE(Input::WasKeyPressed(KeyCode::Left));
    Input::Report::Key(KeyCode::Left, true, true);
    // The repeat of Left is listed in Typed although it is no new press; the repeat of A adds no
    // entry there.
    Input::Report::Key(KeyCode::A, true, true);
    client.Step();
    EXPECT_FALSE(Input::WasKeyPressed(KeyCode::Left));
    ASSERT_EQ(Input::Current().Typed.size(), 1u);
    EXPECT_EQ(Input::Current().Typed[0].Key, KeyCode::Left);
}

TEST(Keyboard, TheEnginesKeyboardEditsItsOwnTextAndTheWrapperForwards) {
    TestClient client;
    Input::Report::Text("before");
    client.Step();
    std::shared_ptr<ScreenKeyboard> first = ScreenKeyboard::Open("قلعة");
    KeyboardWrapper wrapper(first);
    EXPECT_TRUE(wrapper.WholeText() && wrapper.active());
    EXPECT_EQ(wrapper.text(), "قلعة");  // Typed before it opened: not for it.
    Input::Report::Key(KeyCode::Backspace, true);
    Input::Report::Text("ة!");
    client.Step();
    EXPECT_EQ(wrapper.text(), "قلعة!");  // Two bytes deleted as one character.
    // With a keyboard behind it, the wrapper passes on SetText but lets SetDone have no effect.
    wrapper.SetDone(true);               // Only the keyboard itself finishes.
    wrapper.SetText("gate");
    EXPECT_TRUE(!wrapper.done() && first->text() == "gate");
    // Whole text has no delta, so there is nothing for a field to drop and nothing composing.
    EXPECT_EQ(wrapper.leftMoveLen() + wrapper.composingLen(), 0);

    // Another keyboard takes the screen: the first ends, not canceled.
    std::shared_ptr<ScreenKeyboard> second = ScreenKeyboard::Open("", 0, false, true);
    EXPECT_TRUE(first->done() && !first->wasCanceled() && !first->active());
    EXPECT_EQ(ScreenKeyboard::Current(), second);
    Input::Report::Key(KeyCode::Backspace, false);
    Input::Report::Key(KeyCode::Return, true);
    client.Step();
    EXPECT_EQ(second->text(), "\n");   // Multiline: Return breaks the line.
    EXPECT_EQ(first->text(), "gate");  // Nothing more reaches a keyboard off the screen.
    wrapper.SetKeyboard(second);
    // Deactivating through the wrapper finishes the keyboard without cancelling it and leaves no
    // current one.
    wrapper.SetActive(false);
    EXPECT_TRUE(second->done() && !second->wasCanceled() && !ScreenKeyboard::Current());
    // Activating puts the finished keyboard back on the screen, which it needs for Escape to reach
    // it and cancel it.
    second->SetActive(true);
    Input::Report::Key(KeyCode::Return, false);
    Input::Report::Key(KeyCode::Escape, true);
    client.Step();
    EXPECT_TRUE(wrapper.done() && wrapper.wasCanceled() && !wrapper.active());
}

}  // namespace
}  // namespace qel::test
