/*
 * Holds the process-wide download switches and passes periodic progress checks and the final abort
 * on to the live loaders. The state is plain variables without locks, which is why callers must
 * stay on one thread.
 */
#include "framework/resources/download/abstract_downloader.h"

#include "engine/world/time.h"
#include "framework/core/qel_log.h"
#include "framework/resources/download/res_downloader.h"

namespace qel::AbstractDownloader {
namespace {

float checkProgressTime = 0.5f;
// Empty until the first check, which therefore reports at once.
std::optional<double> lastCheckProgressTime;
bool useThreadDownload = false;
bool isDiskFullError = false;
bool downloadErrorMsgEnabled = false;
std::string downloadErrorMsg;
DownloadAssetDelegate downloadAssetCallback;

}  // namespace

void CheckDownloadProgress() {
    const double now = Time::Now();
    if (lastCheckProgressTime && now - *lastCheckProgressTime < checkProgressTime) return;
    // Counts from this check, not from when it was due: after checks at 0.0 and 0.7, the next is
    // due at 1.2.
    lastCheckProgressTime = now;
    for (const auto& loader : ResDownloader::GetLoaders()) loader->ReportProgress();
}

float CheckProgressTime() {
    return checkProgressTime;
}

void SetCheckProgressTime(float seconds) {
    // NaN fails this comparison too, so the old interval stays.
    if (seconds > 0) checkProgressTime = seconds;
}

void SetUseThreadDownload(bool enabled) {
    useThreadDownload = enabled;
}

bool UsesThreadDownload() {
    return useThreadDownload;
}

void LatchDiskFull() {
    isDiskFullError = true;
}

bool IsDiskFullError() {
    return isDiskFullError;
}

void AddErrorMsg(const std::string& tag, const std::string& message) {
    QelLog::Warning(tag, message);
    // The separator goes in front, so the collected text begins with two line breaks.
    if (downloadErrorMsgEnabled) downloadErrorMsg += "\n\n" + message;
}

void SetDownloadErrorMsgEnabled(bool enabled) {
    downloadErrorMsgEnabled = enabled;
}

std::string GetDownloadErrorMsg() {
    return downloadErrorMsg;
}

void SetDownloadErrorMsg(std::string text) {
    downloadErrorMsg = std::move(text);
}

void SetDownloadAssetCallback(DownloadAssetDelegate callback) {
    downloadAssetCallback = std::move(callback);
}

const DownloadAssetDelegate& GetDownloadAssetCallback() {
    return downloadAssetCallback;
}

void ReleaseAll() {
    // Cleared before the aborts, so that nothing they trigger can reach the observer.
    downloadAssetCallback = nullptr;
    for (const auto& loader : ResDownloader::GetLoaders()) loader->Abort();
}

}  // namespace qel::AbstractDownloader
