#pragma once

#include "engine/base/delegate.h"
#include "framework/resources/download/download_info.h"

namespace qel {

/// The status, the progress, the requester's path, the expected MD5 and the bytes received.
using DownloadAssetDelegate = Delegate<DownloadStatus, float, const std::string&, const std::string&, float>;

/// What all downloaders have in common. The switches last as long as the process. Main thread only.
namespace AbstractDownloader {

/// Call it every frame: reports the progress of the live downloads when the interval has passed.
void CheckDownloadProgress();

/// How often the progress is reported, in seconds of game time, 0.5 at first. Zero or less is ignored.
float CheckProgressTime();
void SetCheckProgressTime(float seconds);

/// Whether file downloads that start from now on are written by the thread pool.
void SetUseThreadDownload(bool enabled);
bool UsesThreadDownload();

/// Once the disk was found full, every download that is to start fails, until the process ends.
void LatchDiskFull();
bool IsDiskFullError();

/// Logs a warning, and adds it to the collected text while collection is on.
void AddErrorMsg(const std::string& tag, const std::string& message);
void SetDownloadErrorMsgEnabled(bool enabled);
std::string GetDownloadErrorMsg();
void SetDownloadErrorMsg(std::string text);

/// The one observer of every download's progress and end.
void SetDownloadAssetCallback(DownloadAssetDelegate callback);
const DownloadAssetDelegate& GetDownloadAssetCallback();

/// Aborts the live downloads and drops the observer. Nothing is called back.
void ReleaseAll();

}  // namespace AbstractDownloader
}  // namespace qel
