#include "engine/host/desktop_activity.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/device.h"
#include "engine/world/application.h"

#include <map>

namespace qel {
namespace {

using Value = Activity::Value;

struct Request {
    std::string_view Method;
    const Activity::Arguments& Arguments;
    const DesktopActivity::Options& Options;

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

Value DeviceId(const Request& request) {
    return request.Options.DeviceId.empty() ? Device::UniqueIdentifier() : request.Options.DeviceId;
}

Value Language(const Request& request) {
    return request.Options.Language.empty() ? Device::SystemLanguage() : request.Options.Language;
}

Value ReadExternalFile(const Request& request) {
    const std::string storage = Application::Info.PersistentDataPath + "/External";
    const std::string path = Files::Join(storage, request.Text(0));
    try {
        if (Files::IsWithin(storage, path))
            return std::string(Text::Trim(Text::DecodeFile(Files::Read(path))));
    } catch (const Failure&) {
        // A file that cannot be read answers like an empty one.
    }
    return std::string();
}

Value SdkResult(const Request& request) {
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

const std::map<std::string_view, Value (*)(const Request&)> Methods = {
    {"callNative", Unavailable},
    {"callSdk", Unavailable},
    {"getDeviceID", DeviceId},
    {"getLang", Language},
    {"getSdkResult", SdkResult},
    {"hasAuthorization", Authorized},
    {"quitGame", Quit},
    {"readSdcardFile", ReadExternalFile},
    {"requestAuthorization", Authorized},
    {"setLanguage", Unavailable},
    {"tempFunc", Unavailable},
};

}  // namespace

Value DesktopActivity::Call(std::string_view method, const Arguments& arguments) {
    const auto found = Methods.find(method);
    if (found == Methods.end()) throw Failure("the activity has no method '{}'", method);
    return found->second({method, arguments, _options});
}

}  // namespace qel
