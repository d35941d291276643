#pragma once

#include "engine/widgets/input/text_keyboard.h"

#include <string>

namespace qel {

/// The soft keyboard of the native input method, as a stream of its events turned into a delta per frame
/// for the input field (see TextKeyboard). The events come from the native side through QelSDK's keyboard
/// entries and, on this host, from the window's typing. One model serves the whole process. Main thread only.
class KeyboardWrapper final : public TextKeyboard {
public:
    static KeyboardWrapper& Instance();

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
    void SetText(const std::string& text);
    bool active() const override { return _active; }
    /// Shows or hides the native keyboard.
    void SetActive(bool active) override;
    bool done() const override { return _done; }
    bool visible() const { return _visible; }
    void SetVisible(bool visible);
    bool wasCanceled() const override { return false; }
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
    void RemoveComposingText(int32_t length);
    void TakeWindowTyping();

    int32_t _leftMoveLen = 0;
    int32_t _composingLen = 0;
    bool _isComposingBeforeInput = false;
    bool _active = false;
    bool _visible = false;
    std::u16string _buffer;
    bool _done = false;
    bool _returnFromDesktop = false;
    int32_t _typingFrame = -1;
};

}  // namespace qel
