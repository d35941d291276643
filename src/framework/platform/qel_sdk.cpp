/*
 * Carries calls between the game and the host's activity in both directions. Outward, a method
 * passes its arguments on to Activity. Inward, a message names an entry, and MacSDKCallback looks
 * it up in Entries and calls that method on the instance with the text. General answers go to
 * onSdkCallback, coded ones through BeCallFunc2 to the one listener of their opCode, and keyboard
 * events to KeyboardWrapper.
 */
#include "framework/platform/qel_sdk.h"

#include "engine/base/thread_pool.h"
#include "engine/gfx/lifetime.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/world/application.h"
#include "framework/core/device_identity.h"
#include "framework/core/json_utils.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"

namespace qel {
namespace {

constexpr int32_t NoOpCode = -1;

/// All that the native side can reach by name.
const std::map<std::string_view, void (QelSDK::*)(const std::string&)> Entries = {
    {"BeCallFunc", &QelSDK::BeCallFunc},
    {"BeCallFunc2", &QelSDK::BeCallFunc2},
    {"ChatCallFunc", &QelSDK::ChatCallFunc},
    {"KeyboardCommitText", &QelSDK::KeyboardCommitText},
    {"ComposingTextEvent", &QelSDK::ComposingTextEvent},
    {"FinishComposingTextEvent", &QelSDK::FinishComposingTextEvent},
    {"ComposingRegionEvent", &QelSDK::ComposingRegionEvent},
    {"DeleteSurroundingText", &QelSDK::DeleteSurroundingText},
    {"KeyboardVisiabilityChanged", &QelSDK::KeyboardVisiabilityChanged},
};

void CallNativeEscaped(const std::string& jsonStr) {
    Activity::Current().Call("callNative", {QelUtils::EscapeDataString(jsonStr)});
}

}  // namespace

void QelSDK::Wake() {
    Singleton::Wake();
    chatTexture = &Create<Texture2D>(2, 2, TextureFormat::RGB24);
    chatTexture->SetName("ChatTexture");
    // Captures nothing: the instance is looked up for each message, and one that comes while there
    // is none is dropped.
    Activity::MessageReceived = [](const std::string& entry, const std::string& text) {
        MacSDKCallback({}, entry, text);
    };
    QelUtils::LogGameLoginEvent("QelSDK", -15, Application::Info.Version, true);
}

void QelSDK::SetChatTexture(Texture2D* texture) {
    // The order matters when the current texture is set again: it is added, then removed, and so
    // stays out of ScriptAssets. The other way round it would end up in there.
    if (chatTexture && !chatTexture->IsPinned()) ScriptAssets::Add(*chatTexture);
    if (texture) ScriptAssets::Remove(*texture);
    chatTexture = texture;
}

void QelSDK::Reset() {
    onSdkCallback = nullptr;
    RemoveAllSdkCallback();
}

void QelSDK::SetSDKLanguage() {
    const std::string locale = QelDef::GetSdkLang();
    // Without a locale no call is made, and the SDK keeps the language it has.
    if (locale.empty()) return;
    QelLog::Info("QelSDK", "Set SDK Language {0}.", locale);
    Activity::Current().Call("setLanguage", {locale});
}

void QelSDK::CallAndroidSDKFunc(const std::string& method, const std::string& param) {
    Activity::Current().Call("callSdk", {method, param});
}

std::string QelSDK::CallAndroidSDKResultFunc(const std::string& method, const std::string& param) {
    return Activity::Current().Ask<std::string>("getSdkResult", {method, param});
}

void QelSDK::CallNative(const std::string& jsonStr) {
    CallNativeEscaped(jsonStr);
}

void QelSDK::CallNativeThread(const std::string& jsonStr) {
    // The text is copied into the task, since the caller's string may be gone by the time it runs.
    ThreadPool::Run([jsonStr] { CallNativeEscaped(jsonStr); });
}

void QelSDK::TempFunc(const std::string& str) {
    Activity::Current().Call("tempFunc", {str});
}

void QelSDK::BeCallFunc2(const std::string& jsonStr) {
    const auto listener =
        onSdkCallbacks.find(JsonUtils::IntegerOf(JsonUtils::Decode(jsonStr)["opCode"], NoOpCode));
    // The listener gets the whole JSON text, not the decoded value; an answer whose code has no
    // listener is dropped.
    if (listener != onSdkCallbacks.end()) listener->second(jsonStr);
}

void QelSDK::MacSDKCallback(const std::string& /*name*/, const std::string& method,
                            const std::string& dicStr) {
    const auto entry = Entries.find(method);
    if (entry != Entries.end() && Instance()) (Instance()->*entry->second)(dicStr);
}

std::string QelSDK::GetDeviceID() {
    return Activity::Current().Ask<std::string>("getDeviceID");
}

std::string QelSDK::GetDeviceLang() {
    return Text::ToLower(Activity::Current().Ask<std::string>("getLang"));
}

std::string QelSDK::ReadSDCardFile(const std::string& path) {
    return Activity::Current().Ask<std::string>("readSdcardFile", {path});
}

void QelSDK::QuitGame() {
    Activity::Current().Call("quitGame", {});
}

std::string QelUtils::EscapeDataString(std::string_view s) {
    std::string escaped;
    for (const char c : s) {
        const bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (isLetter || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += c;
        } else {
            // Works byte by byte, so a UTF-8 character can give several groups: a space becomes
            // %20, but é, bytes C3 A9, becomes %C3%A9. The cast keeps bytes above 7F from counting
            // as negative where char is signed.
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return escaped;
}

}  // namespace qel
