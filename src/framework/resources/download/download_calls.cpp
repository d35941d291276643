/*
 * Turns the script-facing download calls into DownloadInfo requests and hands them to the download
 * queue. The three file variants differ in how they build the target path and in the root that
 * confines it, while the memory variants leave the target empty. Every request passes through the
 * local Download helper, which keeps the queue's call order. The background-load switch at the end
 * is separate: the download calls here do not consult it.
 */
#include "framework/resources/download/download_calls.h"

#include "engine/base/text.h"
#include "framework/core/qel_def.h"
#include "framework/resources/download/download_queue.h"

namespace qel {
namespace {

bool downloadEnabled = true;
bool downloadSwitchTest = false;

// The queue remembers the download of the latest Add, so these four calls must stay together and
// in this order. Both callbacks are attached before Start, which forgets that download.
void Download(DownloadInfo info, const DownloaderDelgate& callback,
              const DownloaderProgressDelegate& progressCallback) {
    DownloadQueue::Add(std::move(info));
    DownloadQueue::AddCallback(callback);
    DownloadQueue::AddProgressCallback(progressCallback);
    DownloadQueue::Start();
}

// Drops the bytes for callers that asked for a file. The callback is captured by value because it
// runs long after this function has returned.
DownloaderDelgate StatusOnly(ResManager::DownloadDelegate callback) {
    return [callback](DownloadStatus status, const std::optional<std::string>&) { callback(status); };
}

}  // namespace

void ResManager::DownloadRes(std::string url, std::string md5, std::string path, std::string filePath,
                             DownloadDelegate callback, DownloadProgressDelegate progressCallback,
                             std::string serverUrl, int64_t totalSize) {
    // The directory and `filePath` are joined without a slash between them, whereas DownloadFile
    // adds one.
    Download({.Url = url,
              .MD5 = md5,
              .Path = path,
              .FilePath = QelDef::DataResPathNoFileProtocol() + filePath,
              .ServerUrl = serverUrl,
              .TotalSize = totalSize,
              .Root = DownloadRoot::Bundles},
             StatusOnly(callback), progressCallback);
}

void ResManager::DownloadFile(std::string url, std::string md5, std::string path, std::string filePath,
                              DownloadDelegate callback, DownloadProgressDelegate progressCallback,
                              std::string serverUrl, int64_t totalSize) {
    Download({.Url = url,
              .MD5 = md5,
              .Path = path,
              .FilePath = QelDef::DataPath() + "/" + filePath,
              .ServerUrl = serverUrl,
              .TotalSize = totalSize,
              .Root = DownloadRoot::PersistentData},
             StatusOnly(callback), progressCallback);
}

void ResManager::DownloadFile2Root(std::string url, std::string md5, std::string path, std::string filePath,
                                   DownloadDelegate callback, DownloadProgressDelegate progressCallback,
                                   std::string serverUrl, int64_t totalSize) {
    Download({.Url = url,
              .MD5 = md5,
              .Path = path,
              .FilePath = filePath,
              .ServerUrl = serverUrl,
              .TotalSize = totalSize,
              .Root = DownloadRoot::Anywhere},
             StatusOnly(callback), progressCallback);
}

void ResManager::DownloadBytes(std::string url, DownloadBytesDelegate callback,
                               DownloadProgressDelegate progressCallback, std::string serverUrl,
                               int64_t totalSize) {
    // With no MD5 the content is not checked, and with no FilePath it stays in memory. Root keeps
    // its default, as there is no target to confine.
    Download({.Url = url, .ServerUrl = serverUrl, .TotalSize = totalSize}, callback, progressCallback);
}

void ResManager::DownloadString(std::string url, DownloadStringDelegate callback,
                                DownloadProgressDelegate progressCallback, std::string serverUrl,
                                int64_t totalSize) {
    const auto decode = [callback](DownloadStatus status, const std::optional<std::string>& bytes) {
        // An empty text can also be a successful empty download, so callers must look at the
        // status.
        callback(status, bytes ? Text::ToValidUtf8(*bytes) : "");
    };
    DownloadBytes(url, decode, progressCallback, serverUrl, totalSize);
}

void ResCache::SetDownloadEnabled(bool enabled) {
    downloadEnabled = enabled;
}

void ResCache::SetDownloadSwitchTest(bool test) {
    downloadSwitchTest = test;
}

// Switching downloads off has no effect by itself: enabled = false with test = false still gives
// true, and only enabled = false with test = true gives false.
bool ResCache::IsDownloadEnabled() {
    return !downloadSwitchTest || downloadEnabled;
}

}  // namespace qel
