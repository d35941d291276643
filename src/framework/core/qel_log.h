#pragma once

#include "engine/base/log.h"

#include <fmt/core.h>

namespace qel {

enum class QelLogLevel { All = 0, Trace = 1, Debug = 2, Info = 3, Warning = 4, Error = 5 };

/// Tagged, levelled logging and the daily log file. From any thread.
///
/// The texts are formats with "{0}", "{1}"... One without arguments, or one that is no valid format, is
/// logged as it reads. An error logged on the main thread runs the scripts' error hook before the call
/// returns.
namespace QelLog {

/// Everything below it is dropped.
inline constexpr QelLogLevel Threshold = QelLogLevel::Warning;

/// A tag, and the place in the source that gave it.
struct Tag {
    template <class Text>
    Tag(const Text& name, Log::Place place = Log::Place::current()) : Name(name), Place(place) {}

    std::string_view Name;
    Log::Place Place;
};

void DoLog(const Tag& tag, std::string_view log, fmt::format_args args, QelLogLevel level);

template <class... Args>
void Trace(const Tag& tag, std::string_view log, const Args&... args) {
    DoLog(tag, log, fmt::make_format_args(args...), QelLogLevel::Trace);
}

template <class... Args>
void Debug(const Tag& tag, std::string_view log, const Args&... args) {
    DoLog(tag, log, fmt::make_format_args(args...), QelLogLevel::Debug);
}

template <class... Args>
void Info(const Tag& tag, std::string_view log, const Args&... args) {
    DoLog(tag, log, fmt::make_format_args(args...), QelLogLevel::Info);
}

/// Each value and ", ", at Info.
template <class... Values>
void Logs(const Tag& tag, const Values&... values) {
    Info(tag, (std::string() + ... + fmt::format("{}, ", values)));
}

template <class... Args>
void Warning(const Tag& tag, std::string_view err, const Args&... args) {
    DoLog(tag, err, fmt::make_format_args(args...), QelLogLevel::Warning);
}

std::string Format(std::string_view text, fmt::format_args args);

/// Writes the error with its place in the source to standard output and to the log.
void LogErrorWithStack(const Tag& tag, const std::string& err);

template <class... Args>
void Error(const Tag& tag, std::string_view err, const Args&... args) {
    LogErrorWithStack(tag, Format(err, fmt::make_format_args(args...)));
}

void LogException(const Tag& tag, const std::exception& e);

/// One line on standard output, and nowhere else.
template <class... Args>
void LogConsole_MultiThread(std::string_view tag, std::string_view log, const Args&... args) {
    fmt::print("[{}]{}\n", tag, Format(log, fmt::make_format_args(args...)));
}

/// Raised with the bare text after each error line, on the thread that logged it. Join it before threads
/// start.
inline Delegate<const std::string&> LogErrorEvent;

/// Gets the condition, the stack trace and the level of every message of the engine's log.
using LogCallback = Delegate<const std::string&, const std::string&, QelLogLevel>;

/// The first call of either also starts passing the engine's errors to QelReporter.
void AddLogCallback(const LogCallback& callback);
void RemoveLogCallback(const LogCallback& callback);

/// Whether the engine's log is copied into the day's file.
bool IsLogFile();
void SetIsLogFile(bool on);

/// Throws when the file cannot be opened, which without `append` includes that it exists.
void LogToFile(std::string_view msg, bool append = true);

/// Deletes every file but the logs of today and yesterday that are 30 MiB or smaller.
void ClearOldLogs(const std::string& logPath);

/// The day number in a log file's name, or 0.
int32_t GetLogFileTimestamp(std::string_view fullPath);

/// The local time as "HH:mm:ss.ffff".
std::string TimeOfDay();

}  // namespace QelLog
}  // namespace qel
