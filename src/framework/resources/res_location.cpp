/*
 * Locates a bundle or a script, first in the data directory and then in the package, so a file in
 * the first hides one of the same name in the second. The two helpers fill in Url even when
 * nothing is there; PathType alone tells whether it exists.
 */
#include "framework/core/apk_utils.h"
#include "framework/core/file_utils.h"
#include "framework/core/qel_log.h"
#include "framework/resources/res_module.h"

namespace qel {

std::optional<ResInfo> ResModule::GetResInfo(const std::string& url, bool withFileProtocol, bool isLua) {
    if (url.empty()) {
        QelLog::Error("ResModule", "GetResInfo Url is Null.");
        return std::nullopt;
    }
    ResInfo info = GetInDataResInfo(url, withFileProtocol);
    if (info.PathType == PathType::Invalid) info = GetInAppResInfo(url, withFileProtocol, isLua);
    return info.PathType == PathType::Invalid ? std::nullopt : std::optional(std::move(info));
}

ResInfo ResModule::GetInDataResInfo(const std::string& url, bool withFileProtocol) {
    // withFileProtocol only picks the form of Url and has no part in the check.
    return {withFileProtocol ? FileUtils::GetDataResPath(url) : FileUtils::GetDataResPath2(url),
            FileUtils::IsResInData(url) ? PathType::InData : PathType::Invalid};
}

ResInfo ResModule::GetInAppResInfo(const std::string& url, bool withFileProtocol, bool isLua) {
    const bool exists = isLua ? ApkUtils::IsFileExist(url, true) : FileUtils::IsResInApp(url);
    return {withFileProtocol ? FileUtils::GetAppResPath(url) : FileUtils::GetAppResPath2(url),
            exists ? PathType::InApp : PathType::Invalid};
}

}  // namespace qel
