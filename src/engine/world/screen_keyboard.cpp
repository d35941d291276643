#include "engine/world/screen_keyboard.h"

#include "engine/world/input.h"
#include "engine/world/time.h"

namespace qel {

namespace {

std::weak_ptr<ScreenKeyboard> onScreen;

/// Where the last character of `text` starts, keeping a multi-byte character whole.
size_t LastCharacter(const std::string& text) {
    size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::Open(const std::string& text, int32_t /*keyboardType*/,
                                                     bool /*autocorrection*/, bool multiline,
                                                     bool /*secure*/) {
    std::shared_ptr<ScreenKeyboard> keyboard(new ScreenKeyboard());
    keyboard->_text = text;
    keyboard->_multiline = multiline;
    keyboard->SetActive(true);
    return keyboard;
}

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::Current() {
    std::shared_ptr<ScreenKeyboard> current = onScreen.lock();
    return current && current->active() ? current : nullptr;
}

const std::string& ScreenKeyboard::text() {
    TakeTyping();
    return _text;
}

void ScreenKeyboard::SetText(std::string text) {
    TakeTyping();
    _text = std::move(text);
}

bool ScreenKeyboard::active() {
    TakeTyping();
    return _active;
}

void ScreenKeyboard::SetActive(bool active) {
    TakeTyping();
    if (active) {
        std::shared_ptr<ScreenKeyboard> before = onScreen.lock();
        if (before && before.get() != this) before->Finish(false);
        onScreen = weak_from_this();
        _done = _canceled = false;
        // What the window typed before the keyboard came up was not meant for it.
        _takenFrame = Time::FrameCount();
    } else if (_active) {
        Finish(false);
    }
    _active = active;
}

bool ScreenKeyboard::done() {
    TakeTyping();
    return _done;
}

bool ScreenKeyboard::wasCanceled() {
    TakeTyping();
    return _canceled;
}

void ScreenKeyboard::Finish(bool canceled) {
    _active = false;
    _done = true;
    _canceled = canceled;
    if (onScreen.lock().get() == this) onScreen.reset();
}

void ScreenKeyboard::TakeTyping() {
    if (_takenFrame == Time::FrameCount()) return;
    _takenFrame = Time::FrameCount();
    if (!_active) return;
    for (const Typing& typed : Input::Current().Typed) {
        if (typed.Type == Typing::Kind::Text) _text += typed.Text;
        if (typed.Type != Typing::Kind::Key) continue;
        // The input method deletes inside its own composition.
        if (typed.Key == KeyCode::Backspace && !_text.empty() && Input::Current().Composition.empty())
            _text.erase(LastCharacter(_text));
        if (typed.Key == KeyCode::Return && _multiline) _text += '\n';
        if (typed.Key == KeyCode::Return && !_multiline) return Finish(false);
        if (typed.Key == KeyCode::Escape) return Finish(true);
    }
}

}  // namespace qel
