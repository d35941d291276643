/*
 * Log calls are cut off by level, formatted and handed to the engine's log, which calls back into
 * OnEngineLog. That callback sends errors to QelReporter and each message to the shared listener
 * delegate. Copying to the log file is just another listener, switched on and off by SetIsLogFile.
 * The engine hook is installed by the first call that adds or removes a listener.
 */
#include "framework/core/qel_log.h"

#include "framework/core/qel_reporter.h"

#include <chrono>
#include <mutex>

namespace qel::QelLog {
namespace {

/// Recursive, since a listener may log.
std::recursive_mutex listenersMutex;
LogCallback listeners;
bool isLogFile = false;

// Errors reach the reporter before the lock is taken, so a slow script hook doesn't keep other
// threads waiting for the listeners.
void OnEngineLog(const std::string& message, const std::string& stackTrace, LogType type) {
    const bool isError = type == LogType::Error || type == LogType::Exception;
    if (isError) QelReporter::ERROR(message, "stack traceback:\n" + stackTrace);
    std::lock_guard lock(listenersMutex);
    listeners(message, stackTrace,
              isError                    ? QelLogLevel::Error
              : type == LogType::Warning ? QelLogLevel::Warning
                                         : QelLogLevel::Info);
}

void RegisterEngineHook() {
    static std::once_flag registered;
    // A second registration would deliver each message to the listeners twice.
    std::call_once(registered, [] { Log::AddListener(&OnEngineLog); });
}

void LogFileCallbackHandler(const std::string& condition, const std::string& stackTrace, QelLogLevel level) {
    // Levels below Warning are written without their stack trace.
    const std::string ending = level < QelLogLevel::Warning ? "\n\n" : "\n" + stackTrace + "\n\n";
    try {
        LogToFile(condition + ending);
    } catch (const std::exception& failure) {
        // The second attempt records why the first one failed. Neither failure is logged, since a
        // message logged here would come straight back to this handler.
        try {
            LogToFile(fmt::format("LogFileError: {0}, {1}", condition, failure.what()) + ending);
        } catch (const std::exception&) {
            // There is nowhere left to say so.
        }
    }
}

}  // namespace

std::string TimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Microseconds within the second, cut to four digits: 1,234,567 leaves 234,567, which becomes
    // 2345.
    const auto fraction = duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000 / 100;
    return fmt::format("{:02}:{:02}:{:02}.{:04}", local.tm_hour, local.tm_min, local.tm_sec, fraction);
}

std::string Format(std::string_view text, fmt::format_args args) {
    try {
        // Without a first argument the text is never parsed, so literal braces survive. A
        // malformed format makes fmt throw a format_error, which is a runtime_error, and the text
        // is then returned unchanged.
        if (args.get(0)) return fmt::vformat(text, args);
    } catch (const std::runtime_error&) {
        // Not a format after all.
    }
    return std::string(text);
}

void DoLog(const Tag& tag, std::string_view log, fmt::format_args args, QelLogLevel level) {
    // Checked first, so that a dropped message costs no formatting.
    if (level < Threshold) return;
    const std::string line = fmt::format("{0}: [{1}]: {2}", TimeOfDay(), tag.Name, Format(log, args));
    if (level == QelLogLevel::Error) return Log::Error(line, tag.Place);
    if (level == QelLogLevel::Warning || level == QelLogLevel::Trace) return Log::Warning(line, tag.Place);
    Log::Message(line, tag.Place);
}

void LogErrorWithStack(const Tag& tag, const std::string& err) {
    const std::string text = fmt::format("[ERROR]{0}\n\n{1}", err, Log::Describe(tag.Place));
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    // The empty argument list keeps braces inside the error text from being parsed as a format.
    DoLog(tag, text, {}, QelLogLevel::Error);
    LogErrorEvent(err);
}

void LogException(const Tag& tag, const std::exception& e) {
    std::string text = fmt::format("Exception: {0}", e.what());
    try {
        // Does nothing when the exception carries no other. Only the first inner exception is
        // added, not a whole chain.
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        text += fmt::format(" InnerException: {0}", inner.what());
    }
    LogErrorWithStack(tag, text + " , " + Log::Describe(tag.Place));
}

void AddLogCallback(const LogCallback& callback) {
    RegisterEngineHook();
    std::lock_guard lock(listenersMutex);
    listeners += callback;
}

void RemoveLogCallback(const LogCallback& callback) {
    RegisterEngineHook();
    std::lock_guard lock(listenersMutex);
    listeners -= callback;
}

bool IsLogFile() {
    return isLogFile;
}

void SetIsLogFile(bool on) {
    static const LogCallback handler = &LogFileCallbackHandler;
    isLogFile = on;
    // Removing first keeps a single registration when this is switched on twice; otherwise each
    // message would be written to the file twice.
    RemoveLogCallback(handler);
    if (on) AddLogCallback(handler);
}

}  // namespace qel::QelLog
