#pragma once

#include "engine/host/activity.h"
#include "framework/core/singleton.h"

#include <map>
#include <optional>

namespace qel {

class Texture2D;

/// The bridge to the host's native SDK. Requests are calls of the activity, whose failures reach the caller.
/// Answers are JSON texts that arrive on the main thread.
class QelSDK final : public Singleton<QelSDK> {
public:
    using SdkCallback = Delegate<const std::string&>;

    /// Gets every general answer.
    SdkCallback onSdkCallback;

    /// Takes the screenshots. It outlasts a restart, also when a script has made it.
    Ref<Texture2D> chatTexture;
    void SetChatTexture(Texture2D* texture);

    /// Drops all listeners.
    void Reset();
    void Run() { SetSDKLanguage(); }
    void SetSDKLanguage();

    void CallAndroidSDKFunc(const std::string& method, const std::string& param);
    std::string CallAndroidSDKResultFunc(const std::string& method, const std::string& param);
    void CallNative(const std::string& jsonStr);

    /// CallNative from a pool thread.
    void CallNativeThread(const std::string& jsonStr);
    void TempFunc(const std::string& str);

    void AddSdkCallBack(const SdkCallback& callback) { onSdkCallback += callback; }
    void DeleteSdkCallBack(const SdkCallback& callback) { onSdkCallback -= callback; }

    /// The one listener for the coded answers with that `opCode`. An answer without a code counts as -1.
    void AddSdkCallback(int32_t opCode, SdkCallback callback) {
        onSdkCallbacks[opCode] = std::move(callback);
    }
    void RemoveSdkCallback(int32_t opCode) { onSdkCallbacks.erase(opCode); }
    void RemoveAllSdkCallback() { onSdkCallbacks.clear(); }

    // The entries through which the native side answers.
    void BeCallFunc(const std::string& jsonStr) { onSdkCallback(jsonStr); }
    void ChatCallFunc(const std::string& jsonStr) { onSdkCallback(jsonStr); }
    void BeCallFunc2(const std::string& jsonStr);

    // The native input method's events, for KeyboardWrapper.
    void KeyboardCommitText(const std::string& text);
    void ComposingTextEvent(const std::string& text);
    void FinishComposingTextEvent(const std::string& ignored);
    void ComposingRegionEvent(const std::string& length);
    /// "before:after", in UTF-16 units.
    void DeleteSurroundingText(const std::string& lengths);
    /// Only "true", exactly, means shown.
    void KeyboardVisiabilityChanged(const std::string& visible);

    void ShowKeyboard(int32_t keyboardType, bool autocorrection, bool multiline, bool secure);
    void ShowKeyboard();
    void HideKeyboard();
    void ToggleKeyboard();
    void ForceFinishComposing();
    /// The screen's height less what the activity answers, in pixels.
    int32_t GetKeyboardHeight();

    /// Calls the entry named `method`. Any other name does nothing.
    static void MacSDKCallback(const std::string& name, const std::string& method, const std::string& dicStr);

    /// By the provider's number, or by its exact name. An unknown one gets the SDK's own login.
    void Login(int32_t tp);
    void Login(const std::string& tpCode);
    void TpLoginNew(const std::string& tpCode);
    void SetPlayerInfo(const std::string& playerID, const std::string& playerName,
                       const std::string& displayPlayerID);

    void InitGMChatSystem(int32_t width, int32_t height, int32_t top, const std::string& version);
    void ShowGMChatView(const std::string& errorMsg, const std::optional<std::string>& errorCode = {});
    void HideGMChatView();

    /// These two make `callback` the listener of `opCode`. The code is not sent: the native side answers with
    /// 20 and 21.
    void GetPingRes2(int32_t opCode, const std::string& str, bool inGame, SdkCallback callback);
    void UpLoadGameLogFile2(int32_t opCode, const std::string& playerID, const std::string& logPath,
                            SdkCallback callback);
    void CancelPing();

    void UpdatePrivacyState(int32_t performanceState, int32_t marketingCookieState);
    void LogGameLoginEvent(const std::string& info, int32_t stageId, const std::string& appVersion);

    /// The chat texture, filled with the native side's screenshot; null when its bytes are no picture.
    Texture2D* GetScreenShot();

    /// The largest window on a PC.
    static int32_t GetAppMaxWidth() { return 1920; }
    static int32_t GetAppMaxHeight() { return 1080; }

    static std::string GetDeviceID();  ///< From any thread.
    static std::string GetDeviceLang();
    static std::string ReadSDCardFile(const std::string& path);
    static void QuitGame();

private:
    void Wake() override;

    std::map<int32_t, SdkCallback> onSdkCallbacks;
};

namespace QelUtils {

/// Percent-encodes every byte outside the unreserved set of RFC 3986.
std::string EscapeDataString(std::string_view s);

}  // namespace QelUtils
}  // namespace qel
