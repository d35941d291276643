#include "engine/host/local_notification.h"
#include "engine/host/sdl_library.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/host/programs.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <thread>

namespace qel::LocalNotification {
namespace {

using Clock = std::chrono::system_clock;  // Unlike the steady one, it goes on while the machine sleeps.

struct Notification {
    Clock::time_point Due;
    Clock::duration Interval;  ///< Zero for once.
    std::string Title;
    std::string Message;
    bool OnDesktop = AreShown();
};

std::mutex mutex;
std::condition_variable_any changed;
std::map<int, Notification> scheduled;
std::jthread timer;

void Show(int id, const Notification& notification) {
    Log::Message(fmt::format("Notification {}: {}: {}", id, notification.Title, notification.Message));
    if (!notification.OnDesktop) return;
    try {
        const int status = RunProgram({"notify-send", "--", notification.Title, notification.Message}).Status;
        if (status != 0) throw Failure("'notify-send' ended with status {}", status);
    } catch (const Failure& failure) {
        Log::Warning(fmt::format("Notification {} is not shown: {}.", id, failure.what()));
    }
}

auto Earliest() {
    return std::ranges::min_element(scheduled, {}, [](const auto& entry) { return entry.second.Due; });
}

void ShowWhenDue(const std::stop_token& stop) {
    std::unique_lock lock(mutex);
    while (changed.wait(lock, stop, [] { return !scheduled.empty(); }) && !stop.stop_requested()) {
        const auto [id, next] = *Earliest();
        const auto rescheduled = [&] { return scheduled.empty() || Earliest()->second.Due != next.Due; };
        if (Clock::now() < next.Due) {
            changed.wait_until(lock, stop, next.Due, rescheduled);
            continue;
        }
        if (next.Interval == next.Interval.zero()) {
            scheduled.erase(id);
        } else {
            // Repeats that were missed are not made up for.
            scheduled.at(id).Due += ((Clock::now() - next.Due) / next.Interval + 1) * next.Interval;
        }
        lock.unlock();
        Show(id, next);
        lock.lock();
    }
}

Clock::duration ToDuration(double seconds, double least, std::string_view what) {
    constexpr double Most = 1e9;
    if (!(seconds >= least && seconds <= Most)) {
        throw Failure("a notification's {} must be {} to {} seconds, not {}", what, least, Most, seconds);
    }
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void Schedule(int id, double delaySeconds, Clock::duration interval, const std::string& title,
              const std::string& message) {
    // A moment that has passed is due at once.
    const auto due = Clock::now() + ToDuration(std::max(delaySeconds, 0.0), 0, "delay");
    const std::lock_guard lock(mutex);
    scheduled.insert_or_assign(id, Notification{due, interval, title, message});
    if (!timer.joinable()) timer = std::jthread(ShowWhenDue);
    changed.notify_one();
}

}  // namespace

void Send(int id, double delaySeconds, const std::string& title, const std::string& message) {
    Schedule(id, delaySeconds, {}, title, message);
}

void SendRepeating(int id, double delaySeconds, double intervalSeconds, const std::string& title,
                   const std::string& message) {
    Schedule(id, delaySeconds, ToDuration(intervalSeconds, 0.01, "interval"), title, message);
}

void Cancel(int id) {
    const std::lock_guard lock(mutex);
    scheduled.erase(id);
}

void CancelAll() {
    timer = {};
    scheduled.clear();
}

bool AreShown() {
    return SdlLibrary::HasVideo() && IsProgramInstalled("notify-send");
}

bool IsScheduled(int id) {
    const std::lock_guard lock(mutex);
    return scheduled.contains(id);
}

}  // namespace qel::LocalNotification
