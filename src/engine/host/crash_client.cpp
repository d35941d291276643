/*
 * Gathers a user id, keys and recent log lines in memory, and writes them out with each recorded
 * exception. CheckDependencies must first have succeeded, as it sets the report directory.
 */
#include "engine/host/crash_client.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/thread_pool.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>

namespace qel::CrashClient {
namespace {

constexpr size_t MaxLogLines = 100, MaxReports = 100;

// Guards all the variables below. It is not recursive, so no function may call a public one while
// holding it.
std::mutex mutex;
std::string reportDirectory, userId;
Json keys = Json::Object();
std::deque<std::string> logLines;

// The caller holds the mutex. The names differ only in their time stamp, whose digits are equally
// many for present dates, so sorting them as text puts the oldest first.
void DeleteOldReports() {
    std::vector<std::string> names = Files::List(reportDirectory);
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("exception_"); });
    std::ranges::sort(names);
    // Adding on the left avoids an unsigned underflow when there are fewer than 100 names; of 102,
    // the first two go.
    for (size_t i = 0; i + MaxReports < names.size(); ++i)
        Files::Delete(Files::Join(reportDirectory, names[i]));
}

}  // namespace

const char* ToString(Status status) {
    return status == Status::Available ? "Available" : "DirectoryUnavailable";
}

void CheckDependencies(std::string directory, std::function<void(Status)> continuation) {
    ThreadPool::Run([directory = std::move(directory), continuation = std::move(continuation)] {
        Status status = Status::Available;
        try {
            Files::CreateDirectories(directory);
            std::lock_guard lock(mutex);
            reportDirectory = directory;
        } catch (const Failure&) {
            status = Status::DirectoryUnavailable;
        }
        // The lock ended with the try block, so the continuation may call this client without a
        // deadlock.
        continuation(status);
    });
}

void SetUserId(std::string id) {
    std::lock_guard lock(mutex);
    userId = std::move(id);
}

void SetCustomKey(const std::string& key, std::string value) {
    std::lock_guard lock(mutex);
    keys.Set(key, std::move(value));
}

void AddLog(std::string line) {
    std::lock_guard lock(mutex);
    if (logLines.size() == MaxLogLines) logLines.pop_front();
    logLines.push_back(std::move(line));
}

void RecordException(const std::string& message) {
    std::lock_guard lock(mutex);
    if (reportDirectory.empty()) throw Failure("the crash-reporting client is not ready");
    const Json report = Json::Object{{"exception", message},
                                     {"user", userId},
                                     {"keys", keys},
                                     {"log", Json::Array(logLines.begin(), logLines.end())}};
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    // The directory may have been removed since CheckDependencies made it.
    Files::CreateDirectories(reportDirectory);
    Files::Replace(Files::Join(reportDirectory, fmt::format("exception_{}.json", now)), report.ToString());
    DeleteOldReports();
}

}  // namespace qel::CrashClient
