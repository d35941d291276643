/*
 * Runs one download from its registration to its end. Register enters it in the live tables, Start
 * opens a writer if there is a target file and sends the request, and the end of the transfer
 * leads either through the writer to OnWritten or straight to VerifyInMemory. Those endings meet
 * in OnFinish, which stops the work, calls back, frees the URL and file names, and tells the queue
 * last. Register has to come before Start, which ignores a download in another phase.
 */
#include "framework/resources/download/res_downloader.h"

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/base/text.h"
#include "engine/http/http.h"
#include "engine/world/application.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"
#include "framework/core/stream_prefs.h"
#include "framework/resources/download/abstract_downloader.h"
#include "framework/resources/download/download_queue.h"

#include <map>
#include <set>
#include <utility>

namespace qel {
namespace {

constexpr char Tag[] = "ResDownloader";
constexpr auto RequestTimeout = std::chrono::seconds(180);

// Owns the live downloaders: the callbacks given to the transfer and the writer hold only weak
// references, so this entry is what keeps a download going when nobody else holds it.
std::map<std::string, std::shared_ptr<ResDownloader>> liveByUrl;
std::set<std::string> liveFiles;  ///< Their targets and temporary files.

template <class... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
    AbstractDownloader::AddErrorMsg(Tag, fmt::format(format, std::forward<Args>(args)...));
}

void RequireWithinRoot(DownloadRoot root, const std::string& path) {
    if (root == DownloadRoot::Anywhere) return;
    const std::string directory =
        root == DownloadRoot::Bundles ? QelDef::DataResPathNoFileProtocol() : QelDef::DataPath();
    if (!Files::IsWithin(directory, path)) throw Failure("the target '{}' is outside '{}'", path, directory);
}

}  // namespace

ResDownloader::ResDownloader(DownloadInfo info) : _info(std::move(info)) {
    // Without a path both names stay empty, which the rest of the class reads as a download into
    // memory.
    if (_info.FilePath.empty()) return;
    _target = Files::Resolve(_info.FilePath);
    if (_target.empty()) _target = _info.FilePath;  // Start will say what is wrong with it.
    // A target "/data/a.ab" gets the temporary name "/data/a.ab.tmp", the same that the writer
    // forms from its own target.
    _temporary = _target + std::string(FragmentWriter::TemporarySuffix);
}

std::shared_ptr<ResDownloader> ResDownloader::GetLoader(const std::string& url) {
    const auto found = liveByUrl.find(url);
    return found == liveByUrl.end() ? nullptr : found->second;
}

int ResDownloader::GetDownloadingNum() {
    return static_cast<int>(liveByUrl.size());
}

// Returns a copy that owns its entries, so a caller may abort loaders while walking through it
// although Abort erases them from the map.
std::vector<std::shared_ptr<ResDownloader>> ResDownloader::GetLoaders() {
    std::vector<std::shared_ptr<ResDownloader>> loaders;
    for (const auto& [url, loader] : liveByUrl) loaders.push_back(loader);
    return loaders;
}

float ResDownloader::Progress() const {
    if (IsCompleted()) return 1;
    const int64_t size = DownloadSize();
    // 50 bytes of 200 give 0.25. The cap matters when more arrives than the requester's size
    // foretold: 250 of 200 gives 1.
    return size > 0 ? std::min(static_cast<float>(Downloaded()) / static_cast<float>(size), 1.0f) : 0;
}

int64_t ResDownloader::Downloaded() const {
    return _transfer ? _transfer->Received() : _downloaded;
}

int64_t ResDownloader::DownloadSize() const {
    if (_info.TotalSize > 0) return _info.TotalSize;
    return _transfer ? _transfer->Announced() : _downloadSize;
}

void ResDownloader::AddCallback(const DownloaderDelgate& callback) {
    if (callback) _finishCallbacks.push_back(callback);
}

void ResDownloader::AddProgressCallback(const DownloaderProgressDelegate& callback) {
    if (!IsCompleted()) _progressCallbacks += callback;
}

void ResDownloader::ReportProgress() {
    Log::Guard([this] { _progressCallbacks(DownloadStatus::Progress, Progress(), Downloaded()); });
    // Asked again, because a progress callback may have aborted the download.
    if (!IsCompleted()) TellObserver(DownloadStatus::Progress);
}

void ResDownloader::Abort() {
    // Unregister may drop the last other owner, so this reference keeps the object alive to the
    // end of the call. A download that has already ended keeps its result, since Stop is skipped
    // for it.
    const auto keep = shared_from_this();
    if (!IsCompleted()) Stop(false);
    _finishCallbacks.clear();
    Unregister();
}

bool ResDownloader::Serves(const ResDownloader& other) const {
    return _info.Url == other._info.Url && _target == other._target && _info.Root == other._info.Root &&
           Text::EqualsIgnoringCase(_info.MD5, other._info.MD5);
}

void ResDownloader::Join(const ResDownloader& other) {
    // The file will be there for both, so the lazy-download record goes whichever of them named it.
    std::string bundle = other._info.ABUrl.empty() ? _info.ABUrl : other._info.ABUrl;
    // Only a waiting download can take over the other's arguments; a later one is already
    // registered or sent under its own. The bundle name is chosen before this, as the assignment
    // overwrites it.
    if (_phase == Phase::Waiting) _info = other._info;
    _info.ABUrl = std::move(bundle);
    // Has an effect only when the download has already succeeded, that is, when a callback's
    // request joins during the delivery.
    ForgetLazyRecord();
}

bool ResDownloader::ConflictsWith(const ResDownloader& other) const {
    if (_info.Url == other._info.Url) return true;
    // The crosswise checks catch a target that is another's temporary file: "x" writes through
    // "x.tmp", so a download to "x.tmp" itself may not run beside it.
    return !_target.empty() &&
           (_target == other._target || _target == other._temporary || _temporary == other._target);
}

bool ResDownloader::ConflictsWithLive() const {
    // Empty names are never put into liveFiles, so downloads into memory can clash only by their
    // URL.
    return liveByUrl.contains(_info.Url) || liveFiles.contains(_target) || liveFiles.contains(_temporary);
}

void ResDownloader::Register() {
    _phase = Phase::Registered;
    // An entry already there would be left in place, so ConflictsWithLive has to be false before
    // this call.
    liveByUrl.emplace(_info.Url, shared_from_this());
    if (!_target.empty()) liveFiles.insert({_target, _temporary});
}

void ResDownloader::Unregister() {
    // By the time an ended download is aborted, a newer one may be live under the same URL. Its
    // entries must stay.
    if (GetLoader(_info.Url).get() != this) return;
    liveFiles.erase(_target);
    liveFiles.erase(_temporary);
    // Comes last, because it may release an owner of this object. Callers hold a reference of
    // their own meanwhile.
    liveByUrl.erase(_info.Url);
}

template <class... Args>
auto ResDownloader::WhileDownloading(void (ResDownloader::*member)(Args...)) {
    // The lock keeps the object alive during the member's run. Once Stop has set the phase to
    // Completed, late calls from the transfer, the writer or the main-thread queue do nothing.
    return [weak = weak_from_this(), member](Args... args) {
        const auto self = weak.lock();
        if (self && self->IsDownloading()) ((*self).*member)(std::forward<Args>(args)...);
    };
}

void ResDownloader::Start() {
    if (_phase != Phase::Registered) return;
    _phase = Phase::Downloading;
    try {
        if (!_info.Url.empty()) return Send();
        AbstractDownloader::AddErrorMsg("AutoNew", "url is null.");
    } catch (const std::exception& failure) {
        // Latched, so that later downloads are refused in Send before they touch the disk.
        if (dynamic_cast<const DiskFull*>(&failure)) AbstractDownloader::LatchDiskFull();
        AbstractDownloader::AddErrorMsg("Start", failure.what());
    }
    // Later, so that a callback that tries again does not recurse without end.
    MainThread::Post(WhileDownloading(&ResDownloader::Fail));
}

void ResDownloader::Send() {
    QelLog::Info(Tag, "Download Asset Url: {0}, MD5: {1}, FilePath: {2}.", _info.Url, _info.MD5,
                 _info.FilePath);
    if (AbstractDownloader::IsDiskFullError()) throw Failure("Disk full. url: {}", _info.Url);
    HttpOptions options{
        .Address = Url::Parse(_info.Url), .ServerAddress = _info.ServerUrl, .Timeout = RequestTimeout};
    if (!_target.empty()) {
        OpenWriter();
        options.Stream = _writer->Fragments;
    }
    _transfer = Http::Send(std::move(options), WhileDownloading(&ResDownloader::OnTransferEnd));
}

void ResDownloader::OpenWriter() {
    // Checked before Open, which already creates directories and deletes a left-over temporary
    // file.
    RequireWithinRoot(_info.Root, _target);
    RequireWithinRoot(_info.Root, _temporary);
    _writer = FragmentWriter::Open({_target, _info.MD5, AbstractDownloader::UsesThreadDownload(),
                                    WhileDownloading(&ResDownloader::OnWritten)});
}

void ResDownloader::OnTransferEnd(HttpOutcome outcome) {
    if (Application::IsQuitting() || !IsAcceptable(outcome)) return Fail();
    // The local copy keeps the writer alive through Finish, because OnWritten may run and Stop
    // then lets go of the member.
    if (const auto writer = _writer) return writer->Finish();
    VerifyInMemory(std::move(outcome.Answer->Body));
}

bool ResDownloader::IsAcceptable(const HttpOutcome& outcome) const {
    if (!outcome.Answer) {
        Warn("Http Request State: {} url: {}", NameOf(outcome.State), _info.Url);
        if (!outcome.Reason.empty()) Warn("{} (url:{})", outcome.Reason, _info.Url);
        return false;
    }
    const int code = outcome.Answer->StatusCode;
    if (code < 200 || code >= 400) {
        Warn("Http Request code not between 200~400: {} url: {}", code, _info.Url);
        if (!outcome.Answer->Message.empty()) Warn("{} (url:{})", outcome.Answer->Message, _info.Url);
        return false;
    }
    // A 3xx body is not the file, and without an MD5 nothing later would notice. With one, a 304
    // goes on to the check, which decides; a download into memory is let through as well.
    if (code >= 300 && _writer && _info.MD5.empty()) {
        Warn("Http Request code {} does not bring the file. url: {}", code, _info.Url);
        return false;
    }
    return true;
}

void ResDownloader::VerifyInMemory(std::string body) {
    // Without an expected MD5 both sides are empty and compare equal, so the body is accepted
    // undigested.
    const std::string found = _info.MD5.empty() ? "" : Md5::ToHex(Md5::Of(body));
    if (Text::EqualsIgnoringCase(found, _info.MD5)) return OnFinish(true, std::move(body));
    WarnOfWrongMd5(2, found);
    Fail();
}

void ResDownloader::OnWritten(const FragmentWriter::Result& result) {
    using enum FragmentWriter::Result::Verdict;
    if (result.Outcome == Stored) return OnFinish(true, std::nullopt);
    // A full disk is latched here and then reported below like other write failures.
    if (result.Outcome == DiskFull) AbstractDownloader::LatchDiskFull();
    if (result.Outcome == WrongMd5) {
        if (_writer->IsThreaded()) Log::Message(_temporary + ".error");
        WarnOfWrongMd5(_writer->IsThreaded() ? 3 : 1, result.Detail);
    } else {
        Log::Message(result.Detail);
        Warn("Error: io failed. url: {}", _info.Url);
    }
    Fail();
}

// The place in the message tells the path taken: 1 for an unthreaded writer, 2 for memory, 3 for a
// threaded writer.
void ResDownloader::WarnOfWrongMd5(int place, const std::string& found) const {
    Warn("Error: md5 verification failed {}. url: {}, {}, {}", place, _info.Url, _info.MD5, found);
}

void ResDownloader::Fail() {
    OnFinish(false, std::nullopt);
}

void ResDownloader::OnFinish(bool success, const std::optional<std::string>& bytes) {
    // Comes first, so that callbacks find the download completed, with its result and final sizes
    // set.
    Stop(success);
    ForgetLazyRecord();
    // A request made from inside a callback joins a success and is answered in this delivery. After a failure
    // it is a new download, as is one made by a callback that joined so, which would otherwise never end.
    if (success) CallBack(bytes);
    Unregister();
    // After a success this serves only callbacks added during the first delivery, since CallBack
    // empties the list. After a failure it is the first delivery, with the URL already free for
    // another try.
    CallBack(bytes);
    TellObserver(success ? DownloadStatus::Success : DownloadStatus::Failed);
    DownloadQueue::OnFinish();
}

void ResDownloader::Stop(bool success) {
    // Set before the transfer and the writer are told to stop, so that whatever they still report
    // is dropped by WhileDownloading.
    _phase = Phase::Completed;
    _isError = !success;
    _progressCallbacks = nullptr;
    // Both sizes are read from the transfer, so they have to be saved before it is released.
    _downloaded = Downloaded();
    _downloadSize = DownloadSize();
    // Let go of both, or whoever keeps this would keep their unwritten fragments.
    if (const auto transfer = std::exchange(_transfer, nullptr)) transfer->Abort();
    if (const auto writer = std::exchange(_writer, nullptr)) writer->Discard();
}

void ResDownloader::ForgetLazyRecord() const {
    // A failed download keeps its record, so the bundle still counts as pending.
    if (!IsCompleted() || _isError || _info.ABUrl.empty()) return;
    Log::Guard([this] { StreamPrefs::DeleteKey(QelDef::LazyWebDownloadPrefix + _info.ABUrl); });
}

void ResDownloader::CallBack(const std::optional<std::string>& bytes) {
    // The list is emptied first: callbacks added meanwhile go into a new list, which this round
    // does not call.
    for (const DownloaderDelgate& callback : std::exchange(_finishCallbacks, {})) {
        if (Application::IsQuitting()) return;
        Log::Guard([&] { callback(_isError ? DownloadStatus::Failed : DownloadStatus::Success, bytes); });
    }
}

void ResDownloader::TellObserver(DownloadStatus status) const {
    if (Application::IsQuitting()) return;
    Log::Guard([&] {
        // Progress is 1 after a failure too, because the download has ended; only the status tells
        // the two apart.
        AbstractDownloader::GetDownloadAssetCallback()(status, Progress(), _info.Path, _info.MD5,
                                                       Downloaded());
    });
}

}  // namespace qel
