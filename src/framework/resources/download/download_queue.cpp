/*
 * Decides when each download starts. Add joins a request to a matching download or makes a new
 * one, then either registers it as live or files it in the waiting list; Start launches it, and
 * OnFinish pulls in successors. Position in the list gives priority, while arrival numbers settle
 * the order between conflicting downloads.
 */
#include "framework/resources/download/download_queue.h"

#include <utility>

namespace qel::DownloadQueue {
namespace {

struct Entry {
    std::shared_ptr<ResDownloader> Loader;
    uint64_t Arrival;

    /// It had room and waits only for a download that it conflicts with, so it starts with the queue off too.
    bool IsAdmitted = false;
};

bool isEnabled = false;
bool isPaused = false;
int downloadLimitNum = 10;
int maxDownloadingNum = 0;
std::vector<Entry> queue;  ///< In start order.
uint64_t arrivals = 0;
std::shared_ptr<ResDownloader> lastDownloadLoader;

bool HasRoom() {
    // With a limit of 10 and 10 live downloads the next one waits; when one ends, 9 < 10 makes
    // room again.
    return !isEnabled || (!isPaused && ResDownloader::GetDownloadingNum() < downloadLimitNum);
}

bool IsCandidate(const Entry& entry) {
    return isEnabled || entry.IsAdmitted;
}

bool MayStart(const Entry& entry) {
    // Priority must not overtake a conflict: if arrival 3 is silent and stands ahead of arrival 2
    // for the same file, 3 still waits for 2. Entries that cannot start themselves are left out,
    // or they would block others for as long as the queue is off.
    const auto goesFirst = [&](const Entry& other) {
        return other.Arrival < entry.Arrival && IsCandidate(other) &&
               other.Loader->ConflictsWith(*entry.Loader);
    };
    return HasRoom() && IsCandidate(entry) && !entry.Loader->ConflictsWithLive() &&
           std::ranges::none_of(queue, goesFirst);
}

/// Takes the waiting entry that serves `request` out of the queue, or makes a new one.
Entry TakeEntryFor(const std::shared_ptr<ResDownloader>& request) {
    const auto found =
        std::ranges::find_if(queue, [&](const Entry& e) { return e.Loader->Serves(*request); });
    // A joined entry keeps its old number, and so its turn among conflicting downloads.
    if (found == queue.end()) return {request, ++arrivals};
    Entry entry = std::move(*found);
    queue.erase(found);
    entry.Loader->Join(*request);
    return entry;
}

void Insert(Entry entry) {
    const DownloadInfo& info = entry.Loader->Info();
    // With silent S, group G and plain P waiting, a new plain N passes over S and G and lands
    // before P.
    const auto place =
        std::ranges::find_if(queue, [&](const Entry& e) { return info.Compare(e.Loader->Info()); });
    queue.insert(place, std::move(entry));
}

bool StartNext() {
    const auto next = std::ranges::find_if(queue, MayStart);
    if (next == queue.end()) return false;
    // This copy keeps the loader alive once its entry is erased.
    const std::shared_ptr<ResDownloader> loader = next->Loader;
    queue.erase(next);
    loader->Register();
    loader->Start();
    return true;
}

void StartAllThatMay() {
    while (StartNext()) continue;
}

}  // namespace

void SetEnabled(bool enabled, int limitNum) {
    isEnabled = enabled;
    downloadLimitNum = limitNum;
}

void PauseDownload(bool pause) {
    isPaused = pause;
    if (!pause) StartAllThatMay();
}

std::shared_ptr<ResDownloader> Add(DownloadInfo info) {
    const auto request = std::make_shared<ResDownloader>(std::move(info));
    if (const auto live = ResDownloader::GetLoader(request->Info().Url); live && live->Serves(*request)) {
        live->Join(*request);
        return lastDownloadLoader = live;
    }
    Entry entry = TakeEntryFor(request);
    // Admission is never withdrawn, even if the room is gone later.
    entry.IsAdmitted |= HasRoom();
    lastDownloadLoader = entry.Loader;
    // Registering already here, before Start, makes the download count as live for later conflict
    // and limit checks.
    MayStart(entry) ? entry.Loader->Register() : Insert(std::move(entry));
    return lastDownloadLoader;
}

void AddCallback(const DownloaderDelgate& callback) {
    if (lastDownloadLoader) lastDownloadLoader->AddCallback(callback);
}

void AddProgressCallback(const DownloaderProgressDelegate& callback) {
    if (lastDownloadLoader) lastDownloadLoader->AddProgressCallback(callback);
}

void Start() {
    // Cleared before the call, so an Add made during Start is not wiped out afterwards.
    if (const auto loader = std::exchange(lastDownloadLoader, nullptr)) loader->Start();
    maxDownloadingNum = std::max(maxDownloadingNum, ResDownloader::GetDownloadingNum());
}

void OnFinish() {
    // While on, one end frees one place. While off there is no limit, and several downloads may
    // have waited for this one.
    isEnabled ? void(StartNext()) : StartAllThatMay();
}

void ReleaseAll() {
    // The list is emptied first, so the aborts never run over a list that is changing.
    for (const Entry& entry : std::exchange(queue, {})) entry.Loader->Abort();
}

int GetMaxDownloadingNum() {
    return maxDownloadingNum;
}

}  // namespace qel::DownloadQueue
