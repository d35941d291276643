#pragma once

#include "framework/resources/download/res_downloader.h"

/// Where every download is started. While it is on, it limits how many run at once and orders those that
/// wait. Whether on or off, a request that shares only its URL or only a file with an earlier one runs after
/// it.
///
/// A starter calls Add, then AddCallback and AddProgressCallback as it likes, then Start, all in one go. The
/// settings and the high-water mark outlast a restart. Main thread only.
namespace qel::DownloadQueue {

/// Starts nothing by itself.
void SetEnabled(bool enabled, int limitNum = 99);

/// While paused and on, no further download starts. Resuming starts as many as the limit allows.
void PauseDownload(bool pause);

/// Gives the download that answers the request, never null: a running or waiting one of the same URL, target
/// and MD5, or a new one. Keep it to learn its end.
std::shared_ptr<ResDownloader> Add(DownloadInfo info);

/// These three act on the download of the latest Add.
void AddCallback(const DownloaderDelgate& callback);
void AddProgressCallback(const DownloaderProgressDelegate& callback);
void Start();

/// A download has ended, so the next may start.
void OnFinish();

/// Drops the waiting downloads. They count as failed, and their callbacks are never called.
void ReleaseAll();

/// The most downloads that Start has seen live at once.
int GetMaxDownloadingNum();

}  // namespace qel::DownloadQueue
