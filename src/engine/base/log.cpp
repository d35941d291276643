#include "engine/base/log.h"

#include <fmt/core.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace qel::Log {
namespace {

std::mutex listenersMutex;
Callback listeners;
std::atomic<unsigned> typesWithoutTrace = 0;

unsigned Bit(LogType type) {
    return 1u << static_cast<int>(type);
}

void WriteLine(std::FILE* stream, std::string line) {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

void Notify(LogType type, const std::string& message, const std::string& stackTrace) {
    std::unique_lock lock(listenersMutex);
    const Callback current = listeners;
    lock.unlock();
    current(message, stackTrace, type);
}

}  // namespace

void AddListener(const Callback& listener) {
    std::lock_guard lock(listenersMutex);
    listeners += listener;
}

void RemoveListener(const Callback& listener) {
    std::lock_guard lock(listenersMutex);
    listeners -= listener;
}

void Write(LogType type, const std::string& message, const std::string& stackTrace) {
    const std::string trace = HasStackTrace(type) ? stackTrace : std::string();
    WriteLine(stderr, type == LogType::Message || trace.empty() ? message : message + '\n' + trace);
    Notify(type, message, trace);
}

void Message(const std::string& message, Place place) {
    Write(LogType::Message, message, Describe(place));
}

void Warning(const std::string& message, Place place) {
    Write(LogType::Warning, message, Describe(place));
}

void Error(const std::string& message, Place place) {
    Write(LogType::Error, message, Describe(place));
}

void Exception(const std::exception& failure, Place place) {
    Write(LogType::Exception, failure.what(), Describe(place));
}

void Print(const std::string& line) {
    WriteLine(stdout, line);
    Notify(LogType::Message, line, {});
}

bool HasStackTrace(LogType type) {
    return (typesWithoutTrace & Bit(type)) == 0;
}

void SetStackTrace(LogType type, bool on) {
    if (on) {
        typesWithoutTrace &= ~Bit(type);
    } else {
        typesWithoutTrace |= Bit(type);
    }
}

std::string Describe(Place place) {
    std::string_view file = place.file_name();
    if (const size_t root = file.rfind("/src/"); root != std::string_view::npos) file.remove_prefix(root + 1);
    return fmt::format("{}:{}\t{}", file, place.line(), place.function_name());
}

}  // namespace qel::Log
