#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"
#include "framework/core/string_ext.h"

#include <ctime>
#include <mutex>
#include <utility>

namespace qel::QelLog {
namespace {

constexpr uint64_t MAX_FILE_LENGTH = 31'457'280;
constexpr int64_t TwoDays = 172'800;

std::mutex fileMutex;
std::FILE* file = nullptr;  ///< Stays open until the process ends, so that its last moments are logged too.
std::string filePath;

/// The seconds between the local clock's readings at the start of 1970 and at the start of today.
int64_t Today() {
    const std::time_t epoch = 0, now = std::time(nullptr);
    std::tm start{}, today{};
    localtime_r(&epoch, &start);
    localtime_r(&now, &today);
    today.tm_hour = today.tm_min = today.tm_sec = 0;
    return timegm(&today) - timegm(&start);
}

void Open(bool append) {
    const std::string& directory = QelDef::LogPath();
    Files::CreateDirectories(directory);
    ClearOldLogs(directory);
    filePath = directory + fmt::format("game_{0}.log", Today());
    file = std::fopen(filePath.c_str(), append ? "ae" : "wxe");
    if (!file) throw Failure("cannot open '{}': {}", filePath, std::generic_category().message(errno));
}

}  // namespace

void LogToFile(std::string_view msg, bool append) {
    std::lock_guard lock(fileMutex);
    if (!file) Open(append);
    const std::string entry = fmt::format("[{0}] -- {1}", TimeOfDay(), msg);
    if (std::fwrite(entry.data(), 1, entry.size(), file) == entry.size() && std::fflush(file) == 0) return;
    if (Files::Size(filePath) > MAX_FILE_LENGTH) {
        std::fclose(std::exchange(file, nullptr));
        Files::Delete(filePath);
    }
}

void ClearOldLogs(const std::string& logPath) {
    for (const std::string& name : Files::List(logPath)) {
        const std::string path = Files::Join(logPath, name);
        if (!Files::IsFile(path)) continue;
        try {
            if (Today() - GetLogFileTimestamp(path) >= TwoDays || Files::Size(path) > MAX_FILE_LENGTH)
                Files::Delete(path);
        } catch (const Failure&) {
            // An old file that will not go must not keep today's from being written.
        }
    }
}

int32_t GetLogFileTimestamp(std::string_view fullPath) {
    const auto parts = Text::Split(fullPath.substr(fullPath.rfind('/') + 1), "._");
    return parts.size() == 3 ? StringExt::ToInt32(parts[1], 0) : 0;
}

}  // namespace qel::QelLog
