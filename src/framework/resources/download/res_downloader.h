#pragma once

#include "engine/base/delegate.h"
#include "framework/resources/download/download_info.h"
#include "framework/resources/download/fragment_writer.h"

namespace qel {

class HttpTransfer;
struct HttpOutcome;

/// The bytes are there after a successful download into memory only.
using DownloaderDelgate = Delegate<DownloadStatus, const std::optional<std::string>&>;

/// The status, the progress from 0 to 1, and the bytes received.
using DownloaderProgressDelegate = Delegate<DownloadStatus, float, float>;

/// One download of one URL, into memory or into a file, checked against an MD5. A target file holds its old
/// content or the whole verified body, never anything else. Nothing is retried.
///
/// DownloadQueue makes it, and it is the same object while it waits, runs and after it has ended, so whoever
/// keeps it can poll IsCompleted at leisure. One that is dropped or aborted is completed and failed too,
/// though it calls nothing back. Main thread only.
class ResDownloader : public std::enable_shared_from_this<ResDownloader> {
public:
    explicit ResDownloader(DownloadInfo info);

    /// The live downloader of a URL, or null. They are live from leaving the queue to their end.
    static std::shared_ptr<ResDownloader> GetLoader(const std::string& url);
    static int GetDownloadingNum();
    static std::vector<std::shared_ptr<ResDownloader>> GetLoaders();

    const DownloadInfo& Info() const { return _info; }

    bool IsDownloading() const { return _phase == Phase::Downloading; }
    bool IsCompleted() const { return _phase == Phase::Completed; }

    /// Also true before the end, so ask IsCompleted first.
    bool IsSuccess() const { return !_isError; }

    /// 0 while the length is unknown, 1 after the end.
    float Progress() const;
    int64_t Downloaded() const;

    /// The requester's size, else the one that the server announced, else 0.
    int64_t DownloadSize() const;

    void AddCallback(const DownloaderDelgate& callback);
    void AddProgressCallback(const DownloaderProgressDelegate& callback);

    /// Tells the progress callbacks and the download-asset callback, unless it has ended.
    void ReportProgress();

    /// Ends it as failed without a word to its callbacks or to the queue.
    void Abort();

    // The rest is for DownloadQueue.

    /// Whether this download's end answers the request of `other` too.
    bool Serves(const ResDownloader& other) const;

    /// Makes this the download of `other` too. One that waits takes over its other arguments.
    void Join(const ResDownloader& other);

    /// Whether the two may not run side by side, because they share their URL or a file.
    bool ConflictsWith(const ResDownloader& other) const;
    bool ConflictsWithLive() const;

    /// Makes it live.
    void Register();

    /// Sends the request, once. No callback runs inside this call: a failure to start is reported next frame.
    void Start();

private:
    enum class Phase { Waiting, Registered, Downloading, Completed };

    void Send();
    void OpenWriter();
    void OnTransferEnd(HttpOutcome outcome);
    bool IsAcceptable(const HttpOutcome& outcome) const;
    void VerifyInMemory(std::string body);
    void OnWritten(const FragmentWriter::Result& result);
    void WarnOfWrongMd5(int place, const std::string& found) const;
    void Fail();
    void OnFinish(bool success, const std::optional<std::string>& bytes);
    void Stop(bool success);
    void Unregister();
    void ForgetLazyRecord() const;
    void CallBack(const std::optional<std::string>& bytes);
    void TellObserver(DownloadStatus status) const;

    /// The member as a callback that neither keeps this alive nor outlasts its end.
    template <class... Args>
    auto WhileDownloading(void (ResDownloader::*member)(Args...));

    DownloadInfo _info;
    std::string _target;  ///< The file path, resolved: one file has one name here.
    std::string _temporary;
    Phase _phase = Phase::Waiting;
    bool _isError = false;
    int64_t _downloaded = 0;  ///< These two count once the transfer is gone.
    int64_t _downloadSize = 0;
    std::vector<DownloaderDelgate> _finishCallbacks;
    DownloaderProgressDelegate _progressCallbacks;
    std::shared_ptr<HttpTransfer> _transfer;
    std::shared_ptr<FragmentWriter> _writer;
};

}  // namespace qel
