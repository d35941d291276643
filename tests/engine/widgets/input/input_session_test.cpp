/*
 * Drives a text input session without any widget, through the two ways text reaches it: messages
 * from the native keyboard and reports from the desktop window. Either kind is sent first, then a
 * client step delivers it, and only then does the session's Update apply it to the value and call
 * back into the field. The expected strings show value and selection together, so one comparison
 * catches a wrong edit as well as a misplaced caret.
 */
#include "engine/base/text.h"
#include "engine/widgets/input/input_session.h"
#include "engine/world/input.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

// Logs callbacks in the order they come, so a test can tell a submit before a deselect from the
// reverse. The log is not cleared between steps: a second submission appends to the first.
struct RecordingField final : InputSession::Field {
    void Submit() override { events += "submit "; }
    void RefreshLabel() override {}
    void Deselect() override { events += "deselect "; }
    std::string events;
};

class InputTyping : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.Open({.Text = ""})); }

    /// The value with the selection in brackets.
    std::string Shown() {
        // The selection may run backwards, hence the min and max. Positions count UTF-16 units, so
        // the value is cut before it is converted to UTF-8; a start past the end makes `substr`
        // throw.
        const std::u16string& value = session.Value;
        const auto start = size_t(std::min(session.SelectionStart, session.SelectionEnd));
        const auto end = size_t(std::max(session.SelectionStart, session.SelectionEnd));
        return Text::ToUtf8(value.substr(0, start)) + "[" + Text::ToUtf8(value.substr(start, end - start)) +
               "]" + Text::ToUtf8(value.substr(end));
    }

    std::string Answer(const char* entry, const char* text) {
        Activity::SendMessage(entry, text);
        client.Step();
        session.Update(field);
        return Shown();
    }

    TestClient client;
    InputSession session;
    RecordingField field;
};

TEST_F(InputTyping, ComposesCommitsAndDeletesFromNativeAnswers) {
    EXPECT_EQ(Answer("KeyboardCommitText", "I said "), "I said []");
    // Text being composed stays selected, so the next composition or commit replaces it instead of
    // adding to it.
    EXPECT_EQ(Answer("ComposingTextEvent", "n"), "I said [n]");
    EXPECT_EQ(Answer("ComposingTextEvent", "ni"), "I said [ni]");
    EXPECT_EQ(Answer("ComposingTextEvent", "你"), "I said [你]");
    EXPECT_EQ(Answer("KeyboardCommitText", "你好"), "I said 你好[]");
    // The message gives the units to delete before and after the caret. In `2:7` below, nothing
    // follows the caret, so the 7 has no effect.
    EXPECT_EQ(Answer("DeleteSurroundingText", "1:0"), "I said 你[]");
    EXPECT_EQ(Answer("KeyboardCommitText", "😀"), "I said 你😀[]");
    // The native side counts the emoji as two units.
    EXPECT_EQ(Answer("DeleteSurroundingText", "2:7"), "I said 你[]");
    EXPECT_EQ(Answer("ComposingTextEvent", "ha"), "I said 你[ha]");
    EXPECT_EQ(Answer("FinishComposingTextEvent", ""), "I said 你ha[]");
    EXPECT_EQ(field.events, "");
    // Only the text before the line break is taken; the break itself submits, deselects and closes
    // the session.
    EXPECT_EQ(Answer("KeyboardCommitText", "!\nignored"), "I said 你ha![]");
    EXPECT_EQ(field.events, "submit deselect ");
    EXPECT_FALSE(session.IsOpen());
    EXPECT_THAT(client.Native.TakeCalls("hideKeyboard"), testing::SizeIs(1));
}

TEST_F(InputTyping, TypesWhatTheWindowTypes) {
    const auto frame = [&](auto report) {
        report();
        client.Step();
        session.Update(field);
        return Shown();
    };
    EXPECT_EQ(frame([] { Input::Report::Text("abc"); }), "abc[]");
    // Of two compositions in one frame the later wins; it does not append to the earlier.
    EXPECT_EQ(frame([] { Input::Report::Composition("s"), Input::Report::Composition("sh"); }), "abc[sh]");
    EXPECT_EQ(frame([] { Input::Report::Composition(""), Input::Report::Text("水"); }), "abc水[]");
    EXPECT_EQ(frame([] { Input::Report::Text("😀"); }), "abc水😀[]");
    EXPECT_EQ(frame([] { Input::Report::Key(KeyCode::Backspace, true); }), "abc水[]");
    // The key is still down from the step before. Both reports of this frame count, so two
    // characters go: `abc水` becomes `ab`.
    EXPECT_EQ(frame([] {
                  Input::Report::Key(KeyCode::Backspace, true, true);
                  Input::Report::Key(KeyCode::Backspace, true, true);
              }),
              "ab[]");
    session.OnReturnKey = InputReturnKey::NewLine;
    EXPECT_EQ(frame([] {
                  Input::Report::Key(KeyCode::Backspace, false), Input::Report::Key(KeyCode::Return, true);
              }),
              "ab\n[]");
    EXPECT_EQ(field.events, "");
    EXPECT_EQ(frame([] { Input::Report::Key(KeyCode::Escape, true); }), "ab\n[]");
    EXPECT_EQ(field.events, "submit deselect ");
}

TEST_F(InputTyping, TheDesktopReturnKeyMayDoOtherwiseThanTheNativeOne) {
    // A chat on a desktop: the soft keyboard's Return sends, the desktop's starts a new line.
    session.OnReturnKey = InputReturnKey::Submit;
    session.OnDesktopReturnKey = InputDesktopReturnKey::NewLine;
    Input::Report::Text("hold");
    Input::Report::Key(KeyCode::Return, true);
    client.Step();
    session.Update(field);
    EXPECT_EQ(Shown(), "hold\n[]");
    EXPECT_EQ(field.events, "");
    EXPECT_EQ(Answer("KeyboardCommitText", "!\n"), "hold\n![]") << "the native Return sends";
    EXPECT_EQ(field.events, "submit deselect ");

    // Default follows the native rule.
    ASSERT_TRUE(session.Open({.Text = ""}));
    session.OnDesktopReturnKey = InputDesktopReturnKey::Default;
    // Return is still down from the first half of the test, so it is released in a step of its own
    // before it is pressed again.
    Input::Report::Key(KeyCode::Return, false);
    client.Step();
    Input::Report::Key(KeyCode::Return, true);
    client.Step();
    session.Update(field);
    EXPECT_EQ(field.events, "submit deselect submit deselect ");
}

TEST_F(InputTyping, KeepsToTheCharacterLimit) {
    session.CharacterLimit = 4;
    // The limit counts UTF-16 units: `abc` takes three and the emoji needs two, so it is dropped
    // whole rather than split to fill the last one.
    EXPECT_EQ(Answer("KeyboardCommitText", "abc😀"), "abc[]");
    session.Select(0, 3);
    // Replacing the selection frees its three units first, so two emojis fill the limit of four
    // and the third is dropped.
    EXPECT_EQ(Answer("KeyboardCommitText", "😀😀😀"), "😀😀[]");
}

}  // namespace
}  // namespace qel::test
