#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qel {

/// What an input field asks of the keyboard it types with. Each frame the keyboard holds a delta: delete
/// `leftMoveLen` characters left of the caret, then insert `text`, whose last `composingLen` characters are
/// still being composed; the field applies it and calls Reset. Lengths count UTF-16 units. Main thread only.
class TextKeyboard {
public:
    struct Request {
        std::string Text;
        int32_t KeyboardType = 0;
        bool Autocorrection = false, Multiline = false, Secure = false;
        /// Type with the engine's own on-screen keyboard, which edits the whole text, starting from `Text`.
        bool OnScreen = false;
    };

    /// Opens the keyboard for a field; the program sets it. Without it, fields type nothing.
    static inline std::function<std::shared_ptr<TextKeyboard>(const Request&)> Open;

    virtual ~TextKeyboard() = default;

    /// Takes in what was typed since the last frame, for a keyboard that has to fetch it.
    virtual void Update() {}

    virtual std::string text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual bool active() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool done() const = 0;
    virtual bool wasCanceled() const = 0;
    virtual bool isComposing() const = 0;
    virtual int32_t composingLen() const = 0;
    virtual int32_t leftMoveLen() const = 0;
    virtual bool isComposingBeforeInput() const = 0;
    /// Whether the line break in this frame's text came from the Return key of a desktop's keyboard.
    virtual bool returnFromDesktop() const { return false; }
    virtual void Reset() = 0;

    /// Whether `text` is the field's whole value, edited on the keyboard's side, instead of a change to it;
    /// the deltas then stay empty.
    virtual bool WholeText() const { return false; }

    /// Ends the composition: what is composed becomes ordinary text.
    virtual void ForceFinishComposing() = 0;
};

}  // namespace qel
