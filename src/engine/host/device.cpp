#include "engine/host/device.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/md5.h"
#include "engine/base/text.h"
#include "engine/host/programs.h"
#include "engine/world/application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

namespace qel::Device {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string MachineIdentity() {
    const std::string file = "/etc/machine-id";
    std::string identity = Files::IsFile(file) ? Files::Read(file) : "";
    char host[256] = {};
    if (identity.empty() && gethostname(host, sizeof host - 1) == 0) identity = host;
    return identity;
}

}  // namespace

std::string UniqueIdentifier() {
    return Md5::ToHex(Md5::Of(MachineIdentity() + Application::Info.Identifier));
}

std::string SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string locale = Variable(name);
        const std::string language = locale.substr(0, locale.find_first_of(".@"));
        if (!language.empty()) return language == "C" || language == "POSIX" ? "" : language;
    }
    return {};
}

Reachability InternetReachability() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return Reachability::None;
    Reachability best = Reachability::None;
    for (const ifaddrs* link = first; link; link = link->ifa_next) {
        const int family = link->ifa_addr ? link->ifa_addr->sa_family : AF_UNSPEC;
        if ((family != AF_INET && family != AF_INET6) ||
            (link->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) != IFF_RUNNING)
            continue;
        const bool isModem = std::string_view(link->ifa_name).starts_with("ww");
        best = std::max(best, isModem ? Reachability::CarrierNetwork : Reachability::LocalNetwork);
    }
    freeifaddrs(first);
    return best;
}

void OpenUrl(const std::string& url) {
    const std::string lower = Text::ToLower(url);
    if (!lower.starts_with("http://") && !lower.starts_with("https://") && !lower.starts_with("mailto:")) {
        throw Failure("only http, https and mailto addresses are opened, got '{}'", url);
    }
    // The opener may live as long as the browser.
    StartProgram({"xdg-open", url});
}

std::string PicturesDirectory() {
    if (const std::string chosen = Variable("XDG_PICTURES_DIR"); !chosen.empty()) return chosen;
    const std::string home = Variable("HOME");
    if (home.empty()) throw Failure("there is no pictures folder: HOME is not set");
    try {
        // It answers with the home directory when the desktop has no such folder.
        const std::string named(Text::Trim(RunProgram({"xdg-user-dir", "PICTURES"}).Output));
        if (named.starts_with('/') && !Files::IsWithin(named, home)) return named;
    } catch (const Failure&) {
        // Not every desktop has that program.
    }
    return home + "/Pictures";
}

std::string DefaultDataDirectory(const std::string& identifier) {
    std::string base = Variable("XDG_DATA_HOME");
    if (base.empty() && Variable("HOME").empty())
        throw Failure("neither XDG_DATA_HOME nor HOME is set; use --data");
    if (base.empty()) base = Variable("HOME") + "/.local/share";
    return Files::Join(base, "qel/" + identifier);
}

}  // namespace qel::Device
