/*
 * Detects a stalled main thread by comparing the reported frame number before and after a wait.
 * The main thread supplies frame numbers and breadcrumbs, and Watch reads them on its own thread.
 * Settings and the frame are atomics, while the breadcrumbs and their frame share a mutex.
 */
#include "framework/core/main_thread_detect.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/world/time.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

namespace qel::MainThreadDetect {
namespace {

constexpr size_t MostBreadcrumbs = 50;

std::atomic<int32_t> checkInterval = 1000, freezeTimesLimit = 5, reportedFrame = 0;
std::atomic<bool> running = false;
// A stop after three unchanged checks leaves 3 here, so with a limit of 5 the next run ends after
// two more. Only a changed frame sets it back to 0.
int32_t freezeTimes = 0;  // The watchdog thread's own. It outlasts a stop.

std::mutex mutex;  // Guards the next two.
std::deque<std::string> recordList;
int32_t lastFuncFrame = 0;

std::jthread checkThread;

std::string_view NameOf(ThreadDetectRecordFuncType funcType) {
    for (const auto& [name, kind] : KindNames) {
        if (kind == funcType) return name;
    }
    return "?";
}

// The last line holds the engine frame of the newest breadcrumb, the sampled frame and the frame
// reported by now, such as 120|118|118.
std::string Report(int32_t sample) {
    const std::lock_guard lock(mutex);
    std::string report;
    for (const std::string& breadcrumb : recordList) report += breadcrumb + "\n";
    return report + fmt::format("{}|{}|{}", lastFuncFrame, sample, reportedFrame.load());
}

/// False when the wait was cut short by a stop.
bool WaitForNextCheck(const std::stop_token& stop) {
    // Nothing notifies this condition and its predicate stays false, so only the timeout or a stop
    // request ends the wait. The mutex is released meanwhile, so breadcrumbs can still be left.
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait_for(lock, stop, std::chrono::milliseconds(checkInterval), [] { return false; });
    return !stop.stop_requested();
}

void Watch(const std::stop_token& stop) {
    while (true) {
        const int32_t sample = reportedFrame;
        if (!WaitForNextCheck(stop)) return;
        if (reportedFrame != sample) {
            freezeTimes = 0;
            continue;
        }
        const std::string report = Report(sample);
        Log::Message(report);
        if (++freezeTimes < freezeTimesLimit) continue;
        // Cleared first, so that an error hook which starts the watchdog again finds it stopped.
        running = false;
        Log::Error("freezeTimes over limit:\n" + report);
        Log::Message("Thread Detect Stop");
        return;
    }
}

}  // namespace

void EndThread() {
    // Assigning an empty jthread requests a stop of the old thread and joins it.
    checkThread = {};
    running = false;
}

void Start() {
    if (IsRunning()) return;
    EndThread();  // One that stopped by itself is still to be joined.
    // Set before the thread exists, because afterwards it could overwrite the false that the
    // thread sets when it ends itself.
    running = true;
    Log::Message("Thread Detect Start");
    checkThread = std::jthread(Watch);
}

void Stop() {
    EndThread();
    Log::Message("Thread Detect Stop");
}

bool IsRunning() {
    return running;
}

void SetCheckInterval(int32_t interval) {
    if (interval < 0) throw Failure("the check interval must not be negative, but is {} ms", interval);
    checkInterval = interval;
}

void SetFreezeTimesLimit(int32_t num) {
    // With 1 or less, the first unchanged check already ends the watch.
    freezeTimesLimit = num;
}

void SetFrameCount(int32_t frameCount) {
    reportedFrame = frameCount;
}

void SetLastFuncName(ThreadDetectRecordFuncType funcType, int32_t index, std::string_view url) {
    if (!IsRunning()) return;
    std::string breadcrumb = fmt::format("{}=={}=={}", NameOf(funcType), url, index);
    const std::lock_guard lock(mutex);
    recordList.push_back(std::move(breadcrumb));
    if (recordList.size() > MostBreadcrumbs) recordList.pop_front();
    lastFuncFrame = Time::FrameCount();
}

}  // namespace qel::MainThreadDetect
