/*
 * Adds the keyboard calls to the script class QelSDK; scripts may also call SetKeyboardHook, which
 * does nothing with its argument.
 */
#include "engine/reflect/classes.h"
#include "framework/platform/platform_classes.h"
#include "framework/platform/qel_sdk.h"

namespace qel {

void DeclareKeyboardCalls(Classes& classes) {
    // ShowKeyboard is overloaded, so its address alone would be ambiguous; a lambda for each
    // overload settles which is called.
    classes.Extend<QelSDK>()
        .Method<[](QelSDK& self, int32_t keyboardType, bool autocorrection, bool multiline, bool secure) {
            self.ShowKeyboard(keyboardType, autocorrection, multiline, secure);
        }>("ShowKeyboard", "keyboardType", "autocorrection", "multiline", "secure")
        .Method<[](QelSDK& self) { self.ShowKeyboard(); }>("ShowKeyboard")
        .Method<&QelSDK::ForceFinishComposing>("ForceFinishComposing")
        .Method<&QelSDK::GetKeyboardHeight>("GetKeyboardHeight")
        .Method<[](QelSDK&, const std::string&) {}>("SetKeyboardHook", "keyboards");
}

}  // namespace qel
