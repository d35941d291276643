#include "engine/base/main_thread.h"

#include "engine/base/log.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace qel::MainThread {
namespace {

const std::thread::id mainThread = std::this_thread::get_id();
std::mutex mutex;
std::vector<std::function<void()>> posted;

std::vector<std::function<void()>> TakePosted() {
    std::lock_guard lock(mutex);
    return std::exchange(posted, {});
}

}  // namespace

bool IsCurrent() {
    return std::this_thread::get_id() == mainThread;
}

void Post(std::function<void()> job) {
    std::lock_guard lock(mutex);
    posted.push_back(std::move(job));
}

void RunPosted() {
    for (const auto& job : TakePosted()) Log::Guard(job);
}

void DropPosted() {
    TakePosted();
}

}  // namespace qel::MainThread
