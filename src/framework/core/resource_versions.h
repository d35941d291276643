#pragma once

#include "engine/reflect/object.h"

#include <memory>
#include <string>
#include <string_view>

/// What the scripts know of the version list and of the copies on the device. They fill both tables and ask
/// them what to download. Main thread only.
namespace qel::QelUtils {

/// One entry of the version list.
struct VersionInfo : Shared {
    /// The values of `type` that mean something to the framework.
    enum Type : int32_t { InPackage = 1, LazyLua = 2, LazyLz4 = 3, LazyWeb = 4 };

    std::string path;
    std::string md5;
    int32_t type = 0;
    std::string res;  ///< The file's name on the download server.
    int32_t size = 0;
};

/// Empties both tables.
void SetCurrentVersion(const std::string& version);

/// The first entry of a path stays.
void AddVersionInfo(const std::string& path, const std::string& md5, const std::string& res, int32_t type,
                    int32_t size);
std::shared_ptr<VersionInfo> GetVersionInfo(const std::string& path);
void AddLocalResMd5(const std::string& path, const std::string& md5);
bool CheckResNeedDownload(const std::string& path, bool includeInPackage = false);

/// Compares dotted versions part by part, as integers: -1, 0 or 1. A further part makes a version newer, so
/// 1.2 is older than 1.2.0.
int CompVersion(std::string_view versionA, std::string_view versionB);

/// 32 lower-case hexadecimal digits. These two work on any thread.
std::string CalcMD5(std::string_view data);

/// Empty for a missing file, and for an unreadable one, which is logged.
std::string CalcFileMD5(const std::string& path);

}  // namespace qel::QelUtils
