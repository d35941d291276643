#pragma once

#include <cstdint>
#include <string>

namespace qel {

enum class DownloadStatus { Progress, Success, Failed };

/// The directory that a download's target must not leave. Names come from downloaded lists.
enum class DownloadRoot { Bundles, PersistentData, Anywhere };

/// One request for a download.
struct DownloadInfo {
    std::string Url;
    std::string MD5;       ///< Hexadecimal, in either case. Empty means no check.
    std::string Path;      ///< The requester's name for it, which the download-asset callback gets.
    std::string FilePath;  ///< The target. Empty downloads into memory.
    std::string ABUrl;     ///< The bundle whose lazy-download record a success deletes, if any.
    std::string ServerUrl;
    int64_t TotalSize = 0;  ///< Zero or less trusts the length that the server announces.
    bool IsGroup = false;
    bool IsSilenceDownload = false;
    DownloadRoot Root = DownloadRoot::Bundles;

    /// Whether this new entry goes before `other` in the queue: silent ones first, then groups, then the
    /// newest.
    bool Compare(const DownloadInfo& other) const {
        if (IsSilenceDownload != other.IsSilenceDownload) return IsSilenceDownload;
        return IsGroup || !other.IsGroup;
    }
};

}  // namespace qel
