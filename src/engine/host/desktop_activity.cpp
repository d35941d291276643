/*
 * Answers calls by method name on a desktop. A name is looked up in a table of handlers, then in a
 * list of methods that are refused with a message, then in a list of those that are only logged;
 * an unknown name throws. Handlers get a Request, which bundles the method, its arguments and the
 * options. A refusal travels as a posted message, apart from the value that the call returns.
 */
#include "engine/host/desktop_activity.h"

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/device.h"
#include "engine/host/local_notification.h"
#include "engine/host/screen.h"
#include "engine/host/system_info.h"
#include "engine/world/application.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace qel {
namespace {

using Value = Activity::Value;

// Holds views and references only, so it must not outlive the call that made it.
struct Request {
    std::string_view Method;
    const Activity::Arguments& Arguments;
    const DesktopActivity::Options& Options;

    // Throws both for a missing argument and for one of another type. The message counts from 1,
    // so index 0 is reported as argument 1.
    const std::string& Text(size_t index) const {
        const auto* text = index < Arguments.size() ? std::get_if<std::string>(&Arguments[index]) : nullptr;
        if (!text)
            throw Failure("argument {} of the activity's method '{}' must be a text", index + 1, Method);
        return *text;
    }
};

/// The arguments are left out of the log: they may hold tokens and personal data.
Value Unavailable(const Request& request) {
    Log::Message(fmt::format("The desktop activity has nothing behind '{}'.", request.Method));
    return {};
}

/// No answer of a native SDK has this code, so nothing mistakes a refused login for one that went through.
constexpr int32_t RefusalCode = 0;

/// For a request whose caller waits for an answer. `Coded` answers go to the one listener of their code.
template <int32_t OpCode = RefusalCode, bool Coded = false>
Value Refused(const Request& request) {
    const Json answer = Json::Object{{"opCode", OpCode},
                                     {"status", 0},
                                     {"method", request.Method},
                                     {"error", "not available on a desktop"}};
    // The message is only posted here, so the caller has its empty result before the listener
    // hears of the refusal. Refused<20, true> sends code 20 to "BeCallFunc2", while Refused<103>
    // sends 103 to "BeCallFunc".
    Activity::SendMessage(Coded ? "BeCallFunc2" : "BeCallFunc", answer.ToString());
    return Unavailable(request);
}

Value DeviceId(const Request& request) {
    return request.Options.DeviceId.empty() ? Device::UniqueIdentifier() : request.Options.DeviceId;
}

Value Language(const Request& request) {
    return request.Options.Language.empty() ? Device::SystemLanguage() : request.Options.Language;
}

/// Runs `use` on the file of external storage that the first argument names. A failure, which includes a path
/// that leads out of the storage, answers false or the empty text.
template <class Use>
Value WithExternalFile(const Request& request, Use use) {
    const std::string storage = Application::Info.PersistentDataPath + "/External";
    // This stands outside the try block, so a missing or wrongly typed path throws to the caller
    // instead of answering false.
    const std::string path = Files::Join(storage, request.Text(0));
    try {
        // The second test rules out the storage folder itself, which a path such as "." would
        // name; otherwise a delete could be aimed at the whole folder.
        if (Files::IsWithin(storage, path) && !Files::IsWithin(path, storage)) return use(path);
    } catch (const Failure&) {
        // The answer says so.
    }
    // A value-initialized result of the type that `use` returns: false for writing and deleting,
    // an empty text for reading.
    return decltype(use(path))();
}

Value ReadExternalFile(const Request& request) {
    return WithExternalFile(request, [](auto& path) { return Text::DecodeFile(Files::Read(path)); });
}

Value WriteExternalFile(const Request& request) {
    // The content is fetched while the lambda is built, so a bad second argument throws before any
    // file is touched.
    return WithExternalFile(request, [&content = request.Text(1)](auto& path) {
        // The path may name folders that do not exist yet.
        Files::CreateDirectoryOf(path);
        Files::Replace(path, content);
        return true;
    });
}

Value DeleteExternalFile(const Request& request) {
    return WithExternalFile(request, [](auto& path) {
        // Has to be asked before the deletion, since the answer tells whether there was a file to
        // delete.
        const bool existed = Files::IsFile(path);
        Files::Delete(path);
        return existed;
    });
}

Value DiskFreeSize(const Request&) {
    // The cast is needed because Value has no unsigned alternative that could hold the byte count.
    return static_cast<int64_t>(std::filesystem::space(Application::Info.PersistentDataPath).available);
}

/// The generic call stands for the operation that it names.
Value CallSdk(const Request& request) {
    const std::string& operation = request.Text(0);
    const bool isAwaited =
        operation == "gpgLogin" || operation == "tpLoginNew" || operation == "getPrivacyState";
    // The new request carries the operation as its method, so the log and the refusal name
    // "gpgLogin", say, and not "callSdk". The view stays valid because the text belongs to the
    // caller's arguments.
    return (isAwaited ? Refused<> : Unavailable)({operation, request.Arguments, request.Options});
}

Value SdkResult(const Request& request) {
    // The answer is the text "1" or "0", not a bool, so a caller has to ask for a string.
    if (request.Text(0) == "isGooglePlayGamesOnPC") return std::string(request.Options.IsPc ? "1" : "0");
    return Unavailable(request);
}

Value Quit(const Request&) {
    Application::Quit();
    return {};
}

/// A desktop does not ask the user before a program uses a device.
Value Authorized(const Request&) {
    return true;
}

// Methods with a handler of their own. Call looks here first, so an entry wins over the same name
// in the lists below. The lambdas wrap their results in Value because a function pointer of this
// type needs exactly that return type.
const std::map<std::string_view, Value (*)(const Request&)> Methods = {
    {"callSdk", CallSdk},
    {"deleteSdcardFile", DeleteExternalFile},
    {"downloadImageToAlbum", Refused<103>},
    {"getDeviceID", DeviceId},
    {"getDeviceType", [](const Request&) { return Value(*SystemInfo::Get("deviceModel").AsString()); }},
    {"getDiskFreeSize", DiskFreeSize},
    // The height that a soft keyboard leaves free.
    {"getKeyboardHeight", [](const Request&) { return Value(Screen::Height()); }},
    {"getLang", Language},
    {"getPingRes2", Refused<20, true>},
    {"getSdkResult", SdkResult},
    {"hasAuthorization", Authorized},
    {"isNotificationEnabled", [](const Request&) { return Value(LocalNotification::AreShown()); }},
    {"isPad", [](const Request&) { return Value(false); }},
    {"quitGame", Quit},
    {"readSdcardFile", ReadExternalFile},
    {"requestAuthorization", Authorized},
    {"upLoadGameLogFile2", Refused<21, true>},
    {"writeSdcardFile", WriteExternalFile},
};

// clang-format off
constexpr std::string_view RefusedMethods[] = {
    "login", "fbLogin", "googleLogin", "lineLogin", "twitterLogin", "vkLogin", "amazonLogin", "tpBind",
    "tpUnbind", "getBindTpType", "getTpUserGameInfo", "getInviterInfo", "shareTextToOtherApp", "fbShare",
    "twitterShare", "vkShare", "insShare", "getPingRes", "upLoadGameLogFile", "checkPermission",
    "requestPermission", "pickupGallery", "getImageFromAlbum", "getImageFromAlbumToPhotoWall", "takePhoto",
    "getScreenShotBytes",
};

// Calls to these return no value and send no message. A method whose caller waits for an answer
// belongs in RefusedMethods instead, or that caller would go on waiting.
constexpr std::string_view UnavailableMethods[] = {
    "callNative", "setLanguage", "tempFunc", "afterAutoLogin", "setPlayerInfo", "updateAppBySDK",
    "changeTopBar", "showDroviaLikesWindow", "openHelperActivity", "openHelperActivityWithTitle", "openForum",
    "initChatSystem", "showOrHideChatView", "initGMChatSystem", "showGMChatView", "hideGMChatView",
    "shutdownPingAction", "reportMessage", "reportMessageWithPingAddress", "reportMessageToBackupPlatform",
    "tracking", "fbTracking", "afTracking", "trackStart", "logEvent", "logGameLoginEvent", "initContext",
    "markSceneLoad", "markSceneFin", "setAPMPlayerInfo", "addPlayerState", "androidOSVersion",
    "jumpToAppSettings", "clearAllNotify", "setServerNotification", "popLocalIntentMsg", "getScreenShot",
    "setTargetFrameRate", "setQualityLevelAndResolution", "startSingleVibrator", "startLoopVibrator",
    "cancelLoopVibrator", "openORCloseVibrator", "vibrate", "startActivityIndicator", "stopActivityIndicator",
    "showKeyboard", "hideKeyboard", "toggleKeyboard", "forceFinishComposing",
};
// clang-format on

}  // namespace

// A method the desktop cannot perform still has to stand in one of the two lists, because the
// final throw treats an unlisted name as an error of the caller. For the listed ones the result is
// empty, which Ask turns into a default value such as 0 or false.
Value DesktopActivity::Call(std::string_view method, const Arguments& arguments) {
    const Request request{method, arguments, _options};
    if (const auto found = Methods.find(method); found != Methods.end()) return found->second(request);
    if (std::ranges::count(RefusedMethods, method)) return Refused<>(request);
    if (std::ranges::count(UnavailableMethods, method)) return Unavailable(request);
    throw Failure("the activity has no method '{}'", method);
}

}  // namespace qel
