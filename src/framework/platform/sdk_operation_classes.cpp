// The SDK operations, one row each: the activity's method and the types that it takes, then the names that
// scripts see.

#include "engine/reflect/classes.h"
#include "framework/platform/platform_classes.h"
#include "framework/platform/qel_sdk.h"

#include <algorithm>

namespace qel {
namespace {

using Sdk = ClassBuilder<QelSDK>;
using Text = const std::string&;

/// Lets a method's name be a template argument.
template <size_t Size>
struct MethodName {
    char Letters[Size];
    constexpr MethodName(const char (&name)[Size]) { std::copy_n(name, Size, Letters); }
};

template <MethodName Method, class... Args>
void Send(QelSDK&, Args... args) {
    Activity::Current().Call(Method.Letters, {args...});
}

template <MethodName Method, class Result, class... Args>
Result AskStatic(Args... args) {
    return Activity::Current().Ask<Result>(Method.Letters, {args...});
}

template <MethodName Method, class Result, class... Args>
Result Ask(QelSDK&, Args... args) {
    return AskStatic<Method, Result, Args...>(args...);
}

/// A static function that scripts call on the instance.
template <auto Function, class... Args>
auto OnInstance(QelSDK&, Args... args) {
    return Function(args...);
}

/// These two stand for calls that only other platforms' builds make.
template <class... Args>
void Nothing(QelSDK&, Args...) {}

template <class Result>
Result Empty(QelSDK&) {
    return {};
}

/// The native side takes the message first.
void VKShare(QelSDK&, Text title, Text link, Text msg, Text imgLink, Text type) {
    Activity::Current().Call("vkShare", {msg, title, link, imgLink, type});
}

void DeclareGenericCalls(Sdk sdk) {
    sdk.Method<&QelSDK::SetSDKLanguage>("SetSDKLanguage")
        .Method<&QelSDK::CallAndroidSDKFunc>("CallAndroidSDKFunc", "method", "param")
        .Method<&QelSDK::CallAndroidSDKResultFunc>("CallAndroidSDKResultFunc", "method", "param")
        .Method<&QelSDK::CallNative>("CallNative", Arg("jsonStr", ""))
        .Method<&QelSDK::CallNativeThread>("CallNativeThread", Arg("jsonStr", ""))
        .Method<&QelSDK::TempFunc>("TempFunc", "str")
        .Method<&Nothing<Text, Text>>("CallIOSSDKFunc", "type", "jsonParam")
        .Method<&Nothing<Text, Text>>("CallOSXSDKFunc", "type", "jsonParam")
        .Method<&Nothing<Text, LuaTable>>("CallWindowsSDKFunc", "method", "args")
        .Method<&Nothing<>>("initSDK")
        .Method<&Nothing<>>("Test");
}

void DeclareAccounts(Sdk sdk) {
    sdk.Method<[](QelSDK& self, int32_t tp) { self.Login(tp); }>("Login", "tp")
        .Method<[](QelSDK& self, Text tpCode) { self.Login(tpCode); }>("Login", "tpCode")
        .Method<&QelSDK::TpLoginNew>("TpLoginNew", "tpCode")
        .Method<&Send<"tpBind", Text>>("TpBind", "tpType")
        .Method<&Send<"tpUnbind", Text>>("TpUnbind", "tpType")
        .Method<&Send<"getBindTpType">>("GetBindTpType")
        .Method<&Send<"getTpUserGameInfo", Text>>("DoBeforeSwitch", "tpStr")
        .Method<&Nothing<Text, Text>>("DoBeforeSwitch", "tpStr", "serverID")
        .Method<&Send<"afterAutoLogin">>("AfterAutoLogin")
        .Method<&Nothing<Text, Text, Text>>("AfterAutoLogin", "playerID", "playerName", "displayPlayerID")
        .Method<&QelSDK::SetPlayerInfo>("SetPlayerInfo", "playerID", "playerName", "displayPlayerID")
        .Method<&Send<"getInviterInfo">>("GetInviterInfo")
        .Method<&Send<"updateAppBySDK">>("UpdateAppBySDK")
        .Method<&Send<"changeTopBar", int32_t>>("ChangeTopBar", "hide")
        .Method<&Nothing<>>("GetServerAppVersion")
        .Method<&Nothing<Text, Text>>("BindUserEmail", "playerID", "email")
        .Method<&Nothing<Text>>("UnbindUserEmail", "playerID")
        .Method<&Nothing<Text>>("QueryUserEmail", "playerID");
}

void DeclareSharing(Sdk sdk) {
    sdk.Method<&Send<"shareTextToOtherApp", Text, Text>>("ShareTextToOtherApp", "type", "url")
        .Method<&Send<"fbShare", bool, Text, Text, Text, Text, Text, Text, Text, Text, Text>>(
            "FbShare", "useAppLink", "homePage", "title", "link", "msg", "img_link", "tag", "quote",
            "player_id", "type")
        .Method<&Send<"twitterShare", Text, Text, Text, Text, Text, Text>>(
            "TwitterShare", "title", "link", "desc", "imgLink", "hashTag", "type")
        .Method<&VKShare>("VKShare", "title", "link", "msg", "img_link", "type")
        .Method<&Send<"insShare", Text, Text>>("INSShare", "img_link", "type")
        .Method<&Send<"showDroviaLikesWindow", Text, Text>>("ShowDroviaLikesWindow", "pageUrl", "pageId");
}

void DeclareHelpAndReports(Sdk sdk) {
    sdk.Method<&Send<"openHelperActivity", int32_t>>("OpenHelperActivity", "articleID")
        .Method<&Send<"openHelperActivityWithTitle", Text>>("OpenHelperActivityWithTitle", "title")
        .Method<&Send<"openForum", Text, Text>>("OpenForum", "title", "url")
        .Method<&Send<"initChatSystem", int32_t, int32_t, int32_t, Text>>("InitChatSystem", "width", "height",
                                                                          "top", "version")
        .Method<&Send<"showOrHideChatView", bool>>("ShowOrHideChatView", "isClosed")
        .Method<&QelSDK::InitGMChatSystem>("InitGMChatSystem", "width", "height", "top", "version")
        .Method<&QelSDK::ShowGMChatView>("ShowGMChatView", "errorMsg", "errorCode")
        .Method<&QelSDK::HideGMChatView>("HideGMChatView")
        .Method<&Send<"getPingRes", Text, bool>>("GetPingRes", "str", "inGame")
        .Method<&QelSDK::CancelPing>("CancelPing")
        .Method<&Send<"upLoadGameLogFile", Text, Text>>("UpLoadGameLogFile", "playerID", "logPath")
        .Method<&Send<"reportMessage", Text>>("ReportMessage", "message")
        .Method<&Send<"reportMessageWithPingAddress", Text, Text, Text>>("ReportMessageWithPingAddress",
                                                                         "message", "address", "port")
        .Method<&Send<"reportMessageToBackupPlatform", Text, Text>>("ReportMessageToBackupPlatform",
                                                                    "message", "targetDomain");
}

void DeclareAnalytics(Sdk sdk) {
    sdk.Method<&Send<"tracking", Text, Text>>("Tracking", "eventName", "jsonParams")
        .Method<&Send<"fbTracking", Text, double, Text>>("FbTracking", "eventName", "valueToSum",
                                                         "jsonParams")
        .Method<&Send<"afTracking", Text, Text>>("AfTracking", "eventName", "jsonParams")
        .Method<&Send<"trackStart", int32_t>>("TrackStart", "playerID")
        .Method<&Send<"logEvent", Text>>("LogEvent", "str")
        .Method<[](QelSDK& self, Text str) { self.CallAndroidSDKFunc("logProtoEvent", str); }>(
            "LogProtoEvent", "str")
        .Method<&QelSDK::LogGameLoginEvent>("LogGameLoginEvent", "info", "stageId", "appVersion")
        .Method<&Nothing<int32_t, int32_t>>("LogNotificationEvent", "type", "actionId")
        .Method<&Send<"initContext">>("InitAPMContext")
        .Method<&Send<"markSceneLoad", Text>>("MarkSceneLoad", "sceneName")
        .Method<&Send<"markSceneFin">>("MarkSceneFin")
        .Method<&Send<"setAPMPlayerInfo", Text>>("SetAPMPlayerInfo", "playerInfo")
        .Method<&Send<"addPlayerState", int64_t, Text>>("AddPlayerState", "timestamp", "state")
        .Method<[](QelSDK& self) { self.CallAndroidSDKFunc("getPrivacyState", ""); }>("GetPrivacyState")
        .Method<&QelSDK::UpdatePrivacyState>("UpdatePrivacyState", "performanceState",
                                             "marketingCookieState");
}

void DeclareDeviceAndStorage(Sdk sdk) {
    sdk.Method<&OnInstance<&QelSDK::GetDeviceID>>("GetDeviceID")
        .Method<&OnInstance<&QelSDK::GetDeviceLang>>("GetLang")
        .Function<&QelSDK::GetDeviceLang>("GetDeviceLang")
        .Method<&Ask<"androidOSVersion", int32_t>>("AndroidOSVersion")
        .Function<&AskStatic<"androidOSVersion", int32_t>>("GetAndroidOSVersion")
        .Method<&Ask<"getDeviceType", std::string>>("GetDeviceType")
        .Method<&Ask<"isPad", bool>>("IsAndroidPad")
        .Method<&Ask<"getDiskFreeSize", int64_t>>("GetDiskFreeSize")
        .Method<&Empty<std::string>>("GetGPUInfo")
        .Method<&Empty<std::string>>("GetCPUInfo")
        .Method<&Empty<std::string>>("GetMemoryInfo")
        .Method<&Empty<bool>>("IsAvailableIOS14")
        .Method<&Empty<bool>>("IsATTStatusAuthorized")
        .Method<&Empty<bool>>("IsATTSystemDisabled")
        .Method<&OnInstance<&QelSDK::ReadSDCardFile, Text>>("ReadSdcardFile", "path")
        .Method<&Ask<"writeSdcardFile", bool, Text, Text>>("WriteSdcardFile", "path", "content")
        .Method<&Ask<"deleteSdcardFile", bool, Text>>("DeleteSdcardFile", "path")
        .Function<&QelSDK::ReadSDCardFile>("ReadSDCardFile", "path")
        .Function<&AskStatic<"writeSdcardFile", bool, Text, Text>>("WriteSDCardFile", "path", "content")
        // Unlike its two siblings, scripts call this one on the instance.
        .Method<&Ask<"deleteSdcardFile", bool, Text>>("DeleteSDCardFile", "path");
}

void DeclarePermissionsAndNotifications(Sdk sdk) {
    sdk.Method<&Send<"checkPermission", int32_t, Text>>("CheckPermission", "requestCode", "permissions")
        .Method<&Send<"requestPermission", int32_t, Text>>("RequestPermission", "requestCode", "permissions")
        .Method<&Ask<"isNotificationEnabled", bool>>("IsNotificationEnabled")
        .Method<&Nothing<>>("IsNotificationEnabledOSX")
        .Method<&Send<"jumpToAppSettings">>("JumpToAppSettings")
        .Method<&Send<"clearAllNotify">>("ClearAllNotify")
        .Method<&Send<"setServerNotification", bool>>("SetServerNotification", "value")
        .Method<&Ask<"popLocalIntentMsg", std::string>>("PopLocalIntentMsg")
        .Method<&Nothing<Text, Text, std::optional<bool>>>("SetNotification", "title", "content",
                                                           "openSound");
}

void DeclarePictures(Sdk sdk) {
    sdk.Method<&Send<"pickupGallery">>("PickupGallery")
        .Method<&Send<"getImageFromAlbum">>("GetImageFromAlbum")
        .Method<&Send<"getImageFromAlbumToPhotoWall">>("GetImageFromAlbumToPhotoWall")
        .Method<&Send<"takePhoto">>("TakePhoto")
        .Method<&Send<"downloadImageToAlbum", Text>>("DownloadImageToAlbum", "path")
        .Method<&Send<"getScreenShotBytes", float>>("GetScreenShotBytes", "scale")
        .Method<&Nothing<>>("GetLocalImagePath");
}

void DeclareScreenAndVibration(Sdk sdk) {
    sdk.Method<&OnInstance<&QelSDK::QuitGame>>("QuitGame")
        .Method<&Send<"setTargetFrameRate", int32_t>>("SetTargetFrameRate", "targetFrameRate")
        .Method<&Send<"setQualityLevelAndResolution", int32_t, int32_t>>("SetQualityLevelAndResolution",
                                                                         "qualityLevel", "resolution")
        .Method<&OnInstance<&QelSDK::GetAppMaxWidth>>("GetAppMaxWidth")
        .Method<&OnInstance<&QelSDK::GetAppMaxHeight>>("GetAppMaxHeight")
        .Method<[](QelSDK& self) {
            return std::vector{self.GetAppMaxWidth(), self.GetAppMaxHeight()};
        }>("GetScreenMaxSize")
        .Method<&Nothing<>>("GetCurrentScreenIndex")
        .Method<&Nothing<>>("CloseAndRestart")
        .Method<&Nothing<>>("CallLanucherToForeground")
        .Method<&Send<"startSingleVibrator", int64_t, int32_t>>("StartSingleVibrator", "time", "amplitude")
        .Method<&Send<"startLoopVibrator", std::vector<int64_t>, std::vector<int32_t>, int32_t>>(
            "StartLoopVibrator", "pattern", "amplitudes", "repeat")
        .Method<&Send<"cancelLoopVibrator">>("CancelLoopVibrator")
        .Method<&Send<"openORCloseVibrator", int32_t>>("OpenOrCloseVibrator", "isOpen");
}

}  // namespace

void DeclareSdkOperations(Classes& classes) {
    const Sdk sdk = classes.Extend<QelSDK>();
    DeclareGenericCalls(sdk);
    DeclareAccounts(sdk);
    DeclareSharing(sdk);
    DeclareHelpAndReports(sdk);
    DeclareAnalytics(sdk);
    DeclareDeviceAndStorage(sdk);
    DeclarePermissionsAndNotifications(sdk);
    DeclarePictures(sdk);
    DeclareScreenAndVibration(sdk);
}

}  // namespace qel
