#pragma once

#include "framework/resources/download/abstract_downloader.h"
#include "framework/resources/download/res_downloader.h"

/// Downloads for scripts. Each calls back once, in a later frame, unless it is dropped or the game restarts.
namespace qel::ResManager {

using DownloadDelegate = Delegate<DownloadStatus>;
using DownloadBytesDelegate = DownloaderDelgate;
using DownloadStringDelegate = Delegate<DownloadStatus, const std::string&>;
using DownloadProgressDelegate = DownloaderProgressDelegate;
using DownloadAssetDelegate = qel::DownloadAssetDelegate;

/// `filePath` lies below the hot-update directory, and fails the download when it leaves it.
void DownloadRes(std::string url, std::string md5, std::string path, std::string filePath,
                 DownloadDelegate callback, DownloadProgressDelegate progressCallback = nullptr,
                 std::string serverUrl = "", int64_t totalSize = 0);

/// The same below the persistent data directory.
void DownloadFile(std::string url, std::string md5, std::string path, std::string filePath,
                  DownloadDelegate callback, DownloadProgressDelegate progressCallback = nullptr,
                  std::string serverUrl = "", int64_t totalSize = 0);

/// `filePath` is taken as it is, wherever it points.
void DownloadFile2Root(std::string url, std::string md5, std::string path, std::string filePath,
                       DownloadDelegate callback, DownloadProgressDelegate progressCallback = nullptr,
                       std::string serverUrl = "", int64_t totalSize = 0);

void DownloadBytes(std::string url, DownloadBytesDelegate callback,
                   DownloadProgressDelegate progressCallback = nullptr, std::string serverUrl = "",
                   int64_t totalSize = 0);

/// The text is valid UTF-8, and empty after a failure.
void DownloadString(std::string url, DownloadStringDelegate callback,
                    DownloadProgressDelegate progressCallback = nullptr, std::string serverUrl = "",
                    int64_t totalSize = 0);

}  // namespace qel::ResManager

/// The download switch, which lets a tester make background bundle loads fail. It outlasts a restart.
namespace qel::ResCache {

void SetDownloadEnabled(bool enabled);
void SetDownloadSwitchTest(bool test);

/// False only while the test switch is on and downloads are off.
bool IsDownloadEnabled();

}  // namespace qel::ResCache
