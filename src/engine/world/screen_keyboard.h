#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qel {

/// The engine's own on-screen keyboard: it edits a whole text of its own, which the game reads back each
/// frame, until Return finishes it or Escape cancels it. One keyboard is on screen at a time: opening one takes
/// the screen from the one before. On this desktop host the window's keyboard types into it: typed text is
/// appended, Backspace deletes the last character, Return ends a single-line input and breaks the line of a
/// multiline one. An input method's composition shows in the text only once committed. Main thread only.
class ScreenKeyboard : public std::enable_shared_from_this<ScreenKeyboard> {
public:
    /// The type (0 Default ... 7 EmailAddress), autocorrection and secure entry choose a phone keyboard's
    /// layout and text box; a desktop's keyboard types every character whatever they are.
    static std::shared_ptr<ScreenKeyboard> Open(const std::string& text, int32_t keyboardType = 0,
                                                bool autocorrection = false, bool multiline = false,
                                                bool secure = false);

    /// The keyboard now on screen, or null.
    static std::shared_ptr<ScreenKeyboard> Current();

    const std::string& text();
    void SetText(std::string text);
    /// Whether it is on screen and taking input.
    bool active();
    /// Showing it again takes the screen from any other; hiding it ends its input without a cancel.
    void SetActive(bool active);
    bool done();
    bool wasCanceled();

    bool multiline() const { return _multiline; }

private:
    ScreenKeyboard() = default;
    /// Takes in what was typed since the last frame; once a frame, whoever asks first.
    void TakeTyping();
    void Finish(bool canceled);

    std::string _text;
    bool _multiline = false;
    bool _active = false, _done = false, _canceled = false;
    int32_t _takenFrame = -1;
};

}  // namespace qel
