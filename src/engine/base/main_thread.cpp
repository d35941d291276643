#include "engine/base/main_thread.h"

#include "engine/base/log.h"

#include <mutex>
#include <thread>
#include <vector>

namespace qel::MainThread {
namespace {

const std::thread::id mainThread = std::this_thread::get_id();
std::mutex mutex;
std::vector<std::function<void()>> posted;

}  // namespace

bool IsCurrent() {
    return std::this_thread::get_id() == mainThread;
}

void Post(std::function<void()> job) {
    std::lock_guard lock(mutex);
    posted.push_back(std::move(job));
}

void RunPosted() {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(mutex);
        jobs.swap(posted);
    }
    for (const auto& job : jobs) Log::Guard(job);
}

}  // namespace qel::MainThread
