/*
 * Keeps the version list and the hashes of the local copies, and decides from both whether a
 * resource has to be downloaded. SetCurrentVersion must come before the tables are filled, since
 * it clears them. The version comparison also decides whether the packaged files are recent enough
 * for the list. The MD5 functions use none of this state.
 */
#include "framework/core/resource_versions.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/md5.h"
#include "engine/base/text.h"
#include "engine/world/application.h"
#include "framework/core/file_utils.h"
#include "framework/core/qel_log.h"
#include "framework/core/string_ext.h"

#include <unordered_map>

namespace qel::QelUtils {
namespace {

std::unordered_map<std::string, std::shared_ptr<VersionInfo>> versionInfos;
std::unordered_map<std::string, std::string> localResMd5;
std::string listVersion;

bool IsLeftToThePackage(int32_t type, bool includeInPackage) {
    const bool packaged = type == VersionInfo::InPackage || type == VersionInfo::LazyLz4;
    // Packaged files count as current only when the application is at least as new as the list:
    // application 1.3.0 with list 1.4.0 gives -1, so they are checked like any other. Without the
    // flag, packaged and LazyLua entries are left out whatever the version.
    if (includeInPackage) return packaged && CompVersion(Application::Info.Version, listVersion) >= 0;
    return packaged || type == VersionInfo::LazyLua;
}

}  // namespace

void SetCurrentVersion(const std::string& version) {
    versionInfos.clear();
    localResMd5.clear();
    listVersion = version;
}

void AddVersionInfo(const std::string& path, const std::string& md5, const std::string& res, int32_t type,
                    int32_t size) {
    // The index operator creates a null pointer for a new path, so a set pointer means the path is
    // already listed.
    auto& info = versionInfos[path];
    if (info) return;
    info = std::make_shared<VersionInfo>();
    info->path = path;
    info->md5 = md5;
    info->type = type;
    info->res = res;
    info->size = size;
}

std::shared_ptr<VersionInfo> GetVersionInfo(const std::string& path) {
    const auto found = versionInfos.find(path);
    return found == versionInfos.end() ? nullptr : found->second;
}

void AddLocalResMd5(const std::string& path, const std::string& md5) {
    localResMd5[path] = md5;
}

bool CheckResNeedDownload(const std::string& path, bool includeInPackage) {
    const auto info = GetVersionInfo(path);
    // A path that isn't in the list is never downloaded.
    if (!info || IsLeftToThePackage(info->type, includeInPackage)) return false;
    const auto local = localResMd5.find(path);
    // A matching hash is not enough, as the recorded file must also still be found in the data.
    // The order matters: the first test guards the use of the iterator in the second.
    return local == localResMd5.end() || !Text::EqualsIgnoringCase(local->second, info->md5) ||
           !FileUtils::IsResInData(path);
}

int CompVersion(std::string_view versionA, std::string_view versionB) {
    const auto numbers = [](std::string_view version) {
        std::vector<int32_t> parts;
        for (const auto part : Text::Split(version, ".")) parts.push_back(StringExt::ToInt32(part, 0));
        return parts;
    };
    // Vectors compare part by part, so 1.10 is newer than 1.9, which a text comparison would
    // reverse.
    const auto order = numbers(versionA) <=> numbers(versionB);
    return order < 0 ? -1 : order > 0;
}

std::string CalcMD5(std::string_view data) {
    return Md5::ToHex(Md5::Of(data));
}

std::string CalcFileMD5(const std::string& path) {
    // Reading in pieces of 256 KiB keeps a large file from being held in memory whole.
    constexpr uint64_t Chunk = 1 << 18;
    // Tested up front so that a missing file gives the empty result without an error in the log.
    if (!Files::IsFile(path)) return "";
    try {
        const File file(path, File::Mode::Read);
        Md5 digest;
        for (uint64_t offset = 0, size = file.Size(); offset < size; offset += Chunk) {
            digest.Add(file.Read(offset, Chunk));
        }
        return Md5::ToHex(digest.Finish());
    } catch (const Failure& failure) {
        QelLog::Error("QelUtils", failure.what());
        return "";
    }
}

}  // namespace qel::QelUtils
