#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/md5.h"
#include "engine/base/preferences.h"
#include "engine/base/text.h"
#include "engine/world/application.h"
#include "engine/world/time.h"
#include "framework/core/app_flags.h"
#include "framework/core/device_identity.h"
#include "framework/core/file_utils.h"
#include "framework/core/json_utils.h"
#include "framework/core/qel_core.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"
#include "framework/core/resource_versions.h"
#include "framework/core/stream_prefs.h"

#include <algorithm>
#include <unordered_map>

// Both procedures here can be cut anywhere. Each saves what it produces before it removes what it worked
// from, and writes the mark that says "done" last, so the next start simply runs it again.
namespace qel {
namespace {

using QelUtils::VersionInfo;

constexpr const char* ArchKey = "__currarch__";
constexpr const char* ListMd5Key = "__package_md5__";
constexpr const char* MigratedKey = "__use_stream_prefs__";

/// While one of these is empty, the hot-update directory may be in an older format.
constexpr const char* FormatFlags[] = {"__aabflag__", "__bundleflag__"};

std::string PathOf(const Json& entry) {
    return JsonUtils::TextOf(entry["path"]);
}

/// Empty for an entry that is not downloaded lazily.
std::string RecordKey(const Json& entry) {
    switch (JsonUtils::IntegerOf(entry["type"])) {
    case VersionInfo::LazyLua: return QelDef::LazyLuaDownloadPrefix + PathOf(entry);
    case VersionInfo::LazyLz4: return QelDef::LazyLz4DownloadPrefix + PathOf(entry);
    case VersionInfo::LazyWeb: return QelDef::LazyWebDownloadPrefix + PathOf(entry);
    default: return "";
    }
}

/// Null when the list is missing or does not parse.
Json ReadHotUpdateList() {
    return JsonUtils::DecodeOrNull(FileUtils::ReadResStringInData(QelCore::VERSION_FILE));
}

/// The text of the package's list; empty when it has none.
std::string ReadPackageList() {
    return FileUtils::ReadResBytesInApp(QelUtils::Is32Bit() ? QelCore::VERSION_FILE_32
                                                            : QelCore::VERSION_FILE);
}

/// `listMd5` is that of the package's list.
bool IsUpdateDue(const std::string& listMd5) {
    const std::string stored = StreamPrefs::GetString(QelCore::VersionKey, "", true).value_or("");
    // The version does not tell of a package that was packed anew, nor of anything while none is stored.
    const bool isOtherPackage = Preferences::GetString(ListMd5Key, listMd5) != listMd5;
    if (isOtherPackage && (stored.empty() || stored == Application::Info.Version)) return true;
    if (AppFlags::IsNewPackage) return false;

    const std::string arch = Preferences::GetString(ArchKey);
    return stored.empty() || QelUtils::CompVersion(stored, Application::Info.Version) < 0 ||
           std::ranges::any_of(FormatFlags, [](auto flag) { return Preferences::GetString(flag).empty(); }) ||
           (!arch.empty() && !Text::EqualsIgnoringCase(arch, QelUtils::GetArch()));
}

/// Writes the lazy-download records and deletes the downloads that the package supersedes. Goes on after a
/// failed delete, which the file layer logs, and then gives false.
bool SupersedeDownloads(const Json& packageList) {
    std::unordered_map<std::string, std::string> hotMd5s;
    const Json hotList = ReadHotUpdateList();
    for (const Json& entry : hotList["resources"].Elements()) {
        hotMd5s.try_emplace(PathOf(entry), JsonUtils::TextOf(entry["md5"]));
    }

    bool allGone = true;
    for (const Json& entry : packageList["resources"].Elements()) {
        const std::string path = PathOf(entry);
        const auto hot = hotMd5s.find(path);
        const bool changed =
            hot == hotMd5s.end() || !Text::EqualsIgnoringCase(hot->second, JsonUtils::TextOf(entry["md5"]));
        if (changed || JsonUtils::IntegerOf(entry["type"]) == VersionInfo::LazyLua) {
            QelCore::SetLazyDownload(Application::Info.Version, entry);
        }
        // A bundle that is lazy no longer, or its record would fetch the old one over it.
        if (FileUtils::IsResInApp(path) && JsonUtils::IntegerOf(entry["type"]) != VersionInfo::LazyWeb) {
            StreamPrefs::DeleteKey(QelDef::LazyWebDownloadPrefix + path);
        }
        if (changed && FileUtils::IsResInData(path)) allGone &= FileUtils::DeleteRes(path);
    }
    for (const std::string& directory :
         {FileUtils::GetDataResPath2("src"), FileUtils::GetDataResPath2("sdkchat"),
          FileUtils::GetDataPath("__tmp__res__")}) {
        if (Files::IsDirectory(directory)) allGone &= FileUtils::DeleteFileDirectoryInRoot(directory);
    }
    return allGone;
}

/// Makes the hot-update directory match the package, or throws.
void UpdateFromPackage(const std::string& list) {
    const bool allGone = SupersedeDownloads(JsonUtils::Decode(list));
    Preferences::SetInt("__IOS32__FIRST__UPDATED__", 0);
    Preferences::SetInt("__IS__UPDATING__", 0);

    // Once the old list is replaced, nothing tells any more which entries have changed.
    if (!StreamPrefs::Save(true)) throw Failure("the lazy-download records were not saved");
    if (!allGone) throw Failure("a stale file was not deleted");
    const std::string hotList = FileUtils::GetDataResPath2(QelCore::VERSION_FILE);
    Files::CreateDirectoryOf(hotList);
    list.empty() ? Files::Delete(hotList) : Files::Replace(hotList, list);

    StreamPrefs::SetString("__tmp__version__", "", true);
    StreamPrefs::SetString(QelCore::VersionKey, Application::Info.Version, true);
}

void RecordPackage(const std::string& listMd5) {
    if (Preferences::GetString(ListMd5Key) != listMd5) Preferences::SetString(ListMd5Key, listMd5);
    for (const char* flag : FormatFlags) {
        if (Preferences::GetString(flag).empty()) Preferences::SetString(flag, Application::Info.Version);
    }
    if (!Text::EqualsIgnoringCase(Preferences::GetString(ArchKey), QelUtils::GetArch())) {
        Preferences::SetString(ArchKey, QelUtils::GetArch());
    }
}

void MarkMigrated() {
    Preferences::SetInt(MigratedKey, 1);
    Preferences::Save();
}

}  // namespace

void QelCore::SetLazyDownload(const std::string& version, Json entry) {
    const std::string key = RecordKey(entry);
    if (key.empty()) return;
    entry.Set("version", version);
    StreamPrefs::SetString(key, entry.ToString());
}

void QelCore::CheckPkgUpdate() {
    try {
        const std::string list = ReadPackageList(), listMd5 = Md5::ToHex(Md5::Of(list));
        const bool due = IsUpdateDue(listMd5);
        if (due) UpdateFromPackage(list);
        RecordPackage(listMd5);
        due ? StreamPrefs::Save(true) : Preferences::Save();
    } catch (const Failure& failure) {
        QelLog::Error("Core",
                      fmt::format("The package update runs again at the next start: {}", failure.what()));
    }
}

void QelCore::CheckResaveStreamPrefs() {
    if (!StreamPrefs::Enabled) return;
    const std::string version = Preferences::GetString(VersionKey);
    if (!StreamPrefs::HasKey(VersionKey)) StreamPrefs::SetString(VersionKey, version);
    if (Preferences::GetInt(MigratedKey) > 0) return;
    if (version.empty()) return MarkMigrated();
    if (!FileUtils::IsResInData(VERSION_FILE)) return;

    const double start = Time::RealTime();
    std::vector<std::string> moved;
    const Json list = ReadHotUpdateList();
    for (const Json& entry : list["resources"].Elements()) {
        std::string key = RecordKey(entry);
        if (key.empty() || !Preferences::HasKey(key)) continue;
        SetLazyDownload(version, entry);
        moved.push_back(std::move(key));
    }
    if (!StreamPrefs::Save()) return;
    for (const std::string& key : moved) Preferences::DeleteKey(key);
    MarkMigrated();
    Log::Message(fmt::format("stream prefs resave cost time:  {:f}", Time::RealTime() - start));
}

}  // namespace qel
