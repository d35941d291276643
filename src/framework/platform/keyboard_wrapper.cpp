/*
 * Collects the native input method's events between two calls of Reset as one change to the text
 * before the caret: delete _leftMoveLen units there, then insert _buffer. _composingLen counts the
 * units at the end that the input method may still replace; they lie in _buffer or, after a Reset,
 * already in the field. Each new text first removes the old composition through
 * RemoveComposingText. All lengths are UTF-16 units, so a character outside the basic plane counts
 * as two.
 */
#include "framework/platform/keyboard_wrapper.h"

#include "engine/base/text.h"
#include "engine/world/input.h"
#include "engine/world/screen_keyboard.h"
#include "engine/world/time.h"
#include "framework/platform/qel_sdk.h"

#include <algorithm>

namespace qel {

KeyboardWrapper& KeyboardWrapper::Instance() {
    static KeyboardWrapper* model = [] {
        auto* created = new KeyboardWrapper();
        created->_buffer.reserve(1024);
        return created;
    }();
    return *model;
}

KeyboardWrapper::KeyboardWrapper(std::shared_ptr<ScreenKeyboard> keyboard) : mKeyboard(std::move(keyboard)) {}

KeyboardWrapper& KeyboardWrapper::Open(const std::string& text, int32_t keyboardType, bool autocorrection,
                                       bool multiline, bool secure) {
    KeyboardWrapper& model = Instance();
    // A composition length left from the former input would make the first commit delete that many
    // units of the new text.
    model._leftMoveLen = model._composingLen = 0;
    model._isComposingBeforeInput = model._returnFromDesktop = false;
    model.SetText(text);
    if (QelSDK* sdk = QelSDK::Instance()) sdk->ShowKeyboard(keyboardType, autocorrection, multiline, secure);
    model._done = false;
    model.SetActive(true);
    // What the window typed before the keyboard opened was not meant for it.
    model._typingFrame = Time::FrameCount();
    return model;
}

// With "ni" composing in the buffer, a commit of "you" leaves only "you" there and no composition.
void KeyboardWrapper::commitText(const std::string& text) {
    RemoveComposingText(_composingLen);
    _buffer += Text::ToUtf16(text);
}

void KeyboardWrapper::ComposingTextEvent(const std::string& text) {
    RemoveComposingText(_composingLen);
    const std::u16string units = Text::ToUtf16(text);
    _buffer += units;
    _composingLen = static_cast<int32_t>(units.size());
}

// With "abcd" in the buffer, "cd" of it composing, and beforeLen 5, the composition goes first,
// then "ab", and the one unit still owed is added to _leftMoveLen.
void KeyboardWrapper::DeleteSurroundingText(int32_t beforeLen, int32_t /*afterLen*/) {
    const int32_t composing = std::min(_composingLen, beforeLen);
    if (composing > 0) RemoveComposingText(composing);
    // composing is negative when either length is; subtracting it as it stands would lengthen the
    // deletion.
    beforeLen -= std::max(composing, 0);
    if (beforeLen <= 0) return;
    if (_buffer.size() >= size_t(beforeLen)) {
        _buffer.resize(_buffer.size() - beforeLen);
    } else {
        _leftMoveLen += beforeLen - static_cast<int32_t>(_buffer.size());
        _buffer.clear();
    }
}

// After a Reset the buffer is empty, but _composingLen may still be 3; the next commit then adds 3
// to _leftMoveLen, so the field replaces those units with the committed text.
void KeyboardWrapper::RemoveComposingText(int32_t length) {
    const int32_t inBuffer = std::min(static_cast<int32_t>(_buffer.size()), length);
    if (inBuffer > 0) _buffer.resize(_buffer.size() - inBuffer);
    // The rest of the composition is already in the field, and is deleted there.
    if (length - inBuffer > 0) _leftMoveLen += length - inBuffer;
    _composingLen -= length;
}

void KeyboardWrapper::Update() {
    if (mKeyboard) return;
    // A second call in the same frame would find the same typing in Input and take it twice.
    if (_typingFrame == Time::FrameCount()) return;
    _typingFrame = Time::FrameCount();
    if (_active && !_done) TakeWindowTyping();
}

/// This host's input method is the window: what it types reaches the model as the native side's events
/// would.
void KeyboardWrapper::TakeWindowTyping() {
    using Kind = Typing::Kind;
    for (const Typing& typed : Input::Current().Typed) {
        if (typed.Type == Kind::Text) commitText(typed.Text);
        if (typed.Type == Kind::Composition) ComposingTextEvent(typed.Text);
        if (typed.Type != Kind::Key) continue;
        // While composing, the input method deletes inside its composition itself.
        if (typed.Key == KeyCode::Backspace && !Input::Current().Composition.empty()) continue;
        if (typed.Key == KeyCode::Backspace) DeleteSurroundingText(1, 0);
        if (typed.Key == KeyCode::Return) {
            commitText("\n");
            _returnFromDesktop = true;
        }
        if (typed.Key == KeyCode::Escape) SetVisible(false);
        // Escape has set _done through SetVisible, and what was typed after it in this frame is
        // left out.
        if (_done) return;
    }
}

std::string KeyboardWrapper::text() const {
    return mKeyboard ? mKeyboard->text() : Text::ToUtf8(_buffer);
}

void KeyboardWrapper::SetText(const std::string& text) {
    if (mKeyboard) return mKeyboard->SetText(text);
    _buffer = Text::ToUtf16(text);
}

bool KeyboardWrapper::active() const {
    return mKeyboard ? mKeyboard->active() : _active;
}

bool KeyboardWrapper::done() const {
    return mKeyboard ? mKeyboard->done() : _done;
}

void KeyboardWrapper::SetDone(bool done) {
    if (!mKeyboard) _done = done;
}

bool KeyboardWrapper::wasCanceled() const {
    return mKeyboard && mKeyboard->wasCanceled();
}

void KeyboardWrapper::SetActive(bool active) {
    if (mKeyboard) return mKeyboard->SetActive(active);
    _active = active;
    QelSDK* sdk = QelSDK::Instance();
    if (!sdk) return;
    if (active) {
        sdk->ShowKeyboard();
    } else {
        sdk->HideKeyboard();
    }
}

void KeyboardWrapper::SetVisible(bool visible) {
    _active = _visible = visible;
    if (!mKeyboard) _done = !visible;
}

void KeyboardWrapper::Reset() {
    _leftMoveLen = 0;
    _returnFromDesktop = false;
    // Kept apart from _composingLen, which the next event may change before the field reads this
    // delta.
    _isComposingBeforeInput = _composingLen > 0;
    _buffer.clear();
}

void KeyboardWrapper::ForceFinishComposing() {
    if (mKeyboard) return;
    if (QelSDK* sdk = QelSDK::Instance()) sdk->ForceFinishComposing();
}

}  // namespace qel
