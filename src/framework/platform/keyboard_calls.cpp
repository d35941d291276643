// The keyboard's entries and calls of the bridge.

#include "engine/base/text.h"
#include "engine/host/screen.h"
#include "framework/core/string_ext.h"
#include "framework/platform/keyboard_wrapper.h"
#include "framework/platform/qel_sdk.h"

namespace qel {

void QelSDK::KeyboardCommitText(const std::string& text) {
    KeyboardWrapper::Instance().commitText(text);
}

void QelSDK::ComposingTextEvent(const std::string& text) {
    KeyboardWrapper::Instance().ComposingTextEvent(text);
}

// The parameter is there because the native side's entries are called through one pointer type, a
// method that takes a string.
void QelSDK::FinishComposingTextEvent(const std::string& /*ignored*/) {
    KeyboardWrapper::Instance().FinishComposingTextEvent();
}

void QelSDK::ComposingRegionEvent(const std::string& length) {
    KeyboardWrapper::Instance().ComposingRegionEvent(StringExt::ToInt32(length, 0));
}

// "3:1" asks for three units before the caret and one after it; the model deletes only the three.
// Without a colon the event is dropped whole.
void QelSDK::DeleteSurroundingText(const std::string& lengths) {
    const size_t colon = lengths.find(':');
    if (colon == std::string::npos) return;
    const std::string_view text = lengths;
    KeyboardWrapper::Instance().DeleteSurroundingText(StringExt::ToInt32(text.substr(0, colon), 0),
                                                      StringExt::ToInt32(text.substr(colon + 1), 0));
}

// In the native model, any other text also marks the input as done, through SetVisible.
void QelSDK::KeyboardVisiabilityChanged(const std::string& visible) {
    KeyboardWrapper::Instance().SetVisible(visible == "true");
}

void QelSDK::ShowKeyboard(int32_t keyboardType, bool autocorrection, bool multiline, bool secure) {
    Activity::Current().Call("showKeyboard", {keyboardType, autocorrection, multiline, secure});
}

// KeyboardWrapper::SetActive uses this one; Open has sent the options with the other overload just
// before.
void QelSDK::ShowKeyboard() {
    Activity::Current().Call("showKeyboard", {});
}

void QelSDK::HideKeyboard() {
    Activity::Current().Call("hideKeyboard", {});
}

void QelSDK::ToggleKeyboard() {
    Activity::Current().Call("toggleKeyboard", {});
}

void QelSDK::ForceFinishComposing() {
    Activity::Current().Call("forceFinishComposing", {});
}

// On a screen 2400 high, an answer of 1500 gives a keyboard of 900.
int32_t QelSDK::GetKeyboardHeight() {
    return Screen::Height() - Activity::Current().Ask<int32_t>("getKeyboardHeight");
}

}  // namespace qel
