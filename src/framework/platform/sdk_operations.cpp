// The SDK operations that C++ calls, or that do more than pass their arguments on. The others are rows in
// sdk_operation_classes.cpp.

#include "engine/base/json.h"
#include "engine/gfx/pixel_texture.h"
#include "framework/platform/qel_sdk.h"

#include <algorithm>

namespace qel {
namespace {

struct Provider {
    int32_t Code;
    std::string_view Name;
    std::string_view Method;  ///< Empty for the one that logs in through the generic call.
};

constexpr Provider Providers[] = {
    {1, "fb", "fbLogin"},         {2, "google", "googleLogin"},   {4, "agc", "login"},
    {5, "line", "lineLogin"},     {6, "twitter", "twitterLogin"}, {7, "vk", "vkLogin"},
    {8, "amazon", "amazonLogin"}, {9, "apple", "login"},          {10, "gpg", ""},
};

void Send(std::string_view method, const Activity::Arguments& arguments = {}) {
    Activity::Current().Call(method, arguments);
}

}  // namespace

void QelSDK::Login(int32_t tp) {
    const auto provider = std::ranges::find(Providers, tp, &Provider::Code);
    if (provider == std::end(Providers)) return Send("login");
    provider->Method.empty() ? CallAndroidSDKFunc("gpgLogin", "") : Send(provider->Method);
}

void QelSDK::Login(const std::string& tpCode) {
    const auto provider = std::ranges::find(Providers, tpCode, &Provider::Name);
    Login(provider == std::end(Providers) ? 0 : provider->Code);
}

void QelSDK::TpLoginNew(const std::string& tpCode) {
    CallAndroidSDKFunc("tpLoginNew", Json(Json::Object{{"tpCode", tpCode}}).ToString());
}

void QelSDK::SetPlayerInfo(const std::string& playerID, const std::string& playerName,
                           const std::string& displayPlayerID) {
    Send("setPlayerInfo", {playerID, playerName, displayPlayerID});
}

void QelSDK::InitGMChatSystem(int32_t width, int32_t height, int32_t top, const std::string& version) {
    Send("initGMChatSystem", {width, height, top, version});
}

void QelSDK::ShowGMChatView(const std::string& errorMsg, const std::optional<std::string>& errorCode) {
    errorCode ? Send("showGMChatView", {errorMsg, *errorCode}) : Send("showGMChatView", {errorMsg});
}

void QelSDK::HideGMChatView() {
    Send("hideGMChatView");
}

void QelSDK::GetPingRes2(int32_t opCode, const std::string& str, bool inGame, SdkCallback callback) {
    AddSdkCallback(opCode, std::move(callback));
    Send("getPingRes2", {str, inGame});
}

void QelSDK::UpLoadGameLogFile2(int32_t opCode, const std::string& playerID, const std::string& logPath,
                                SdkCallback callback) {
    AddSdkCallback(opCode, std::move(callback));
    Send("upLoadGameLogFile2", {playerID, logPath});
}

void QelSDK::CancelPing() {
    Send("shutdownPingAction");
}

void QelSDK::UpdatePrivacyState(int32_t performanceState, int32_t marketingCookieState) {
    const Json state = Json::Object{{"performanceCookieState", std::to_string(performanceState)},
                                    {"marketingCookieState", std::to_string(marketingCookieState)}};
    CallAndroidSDKFunc("updatePrivacyState", state.ToString());
}

void QelSDK::LogGameLoginEvent(const std::string& info, int32_t stageId, const std::string& appVersion) {
    Send("logGameLoginEvent", {info, stageId, appVersion});
}

Texture2D* QelSDK::GetScreenShot() {
    const auto bytes = Activity::Current().Ask<std::string>("getScreenShot");
    try {
        if (chatTexture) chatTexture->LoadImage(Image::Decode(bytes));
        return chatTexture;
    } catch (const Failure&) {
        return nullptr;
    }
}

}  // namespace qel
