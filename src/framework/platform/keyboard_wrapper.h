#pragma once

#include "engine/widgets/input/text_keyboard.h"

#include <memory>
#include <string>

namespace qel {

class ScreenKeyboard;

/// The soft keyboard of the native input method, as a stream of its events turned into a delta per frame
/// for the input field (see TextKeyboard). The events come from the native side through QelSDK's keyboard
/// entries and, on this host, from the window's typing. One model serves the whole process.
///
/// A wrapper made around the engine's own on-screen keyboard only forwards to it (wrapper mode): its text is
/// the whole value, and the model's buffer and deltas play no part. Main thread only.
class KeyboardWrapper final : public TextKeyboard {
public:
    static KeyboardWrapper& Instance();

    explicit KeyboardWrapper(std::shared_ptr<ScreenKeyboard> keyboard);
    const std::shared_ptr<ScreenKeyboard>& Keyboard() const { return mKeyboard; }
    void SetKeyboard(std::shared_ptr<ScreenKeyboard> keyboard) { mKeyboard = std::move(keyboard); }

    /// Starts a fresh input with `text` and shows the native keyboard.
    static KeyboardWrapper& Open(const std::string& text, int32_t keyboardType = 0,
                                 bool autocorrection = false, bool multiline = false, bool secure = false);

    // The native input method's events.
    void commitText(const std::string& text);
    void ComposingTextEvent(const std::string& text);
    void FinishComposingTextEvent() { _composingLen = 0; }
    /// Only what lies before the caret is deleted: the field's caret always ends what was inserted.
    void DeleteSurroundingText(int32_t beforeLen, int32_t afterLen);
    void ComposingRegionEvent(int32_t length) { _composingLen = length; }

    void Update() override;
    std::string text() const override;
    void SetText(const std::string& text) override;
    bool active() const override;
    /// Shows or hides the native keyboard.
    void SetActive(bool active) override;
    bool done() const override;
    /// Ignored in wrapper mode: the engine's keyboard finishes by itself.
    void SetDone(bool done);
    bool visible() const { return _visible; }
    void SetVisible(bool visible);
    bool wasCanceled() const override;
    bool WholeText() const override { return mKeyboard != nullptr; }
    bool isComposing() const override { return _composingLen > 0; }
    int32_t composingLen() const override { return _composingLen; }
    int32_t leftMoveLen() const override { return _leftMoveLen; }
    bool isComposingBeforeInput() const override { return _isComposingBeforeInput; }
    bool returnFromDesktop() const override { return _returnFromDesktop; }
    /// Ends the frame's delta. The composition's length stays: the field still shows that text.
    void Reset() override;
    void ForceFinishComposing() override;

    /// Stored for scripts; nothing reads them.
    static inline bool hideInput = false;
    int32_t targetDisplay = 0;

private:
    KeyboardWrapper() = default;
    void RemoveComposingText(int32_t length);
    void TakeWindowTyping();

    int32_t _leftMoveLen = 0;
    int32_t _composingLen = 0;
    bool _isComposingBeforeInput = false;
    bool _active = false;
    bool _visible = false;
    std::u16string _buffer;
    std::shared_ptr<ScreenKeyboard> mKeyboard;
    bool _done = false;
    bool _returnFromDesktop = false;
    int32_t _typingFrame = -1;
};

}  // namespace qel
