#pragma once

#include "engine/base/files.h"
#include "engine/base/md5.h"
#include "engine/http/fragment_queue.h"

#include <atomic>
#include <optional>

namespace qel {

/// Stores a streamed body in a temporary file, digests it on the way, and renames it over the target once it
/// is complete and verified. However it ends, no temporary file stays.
///
/// It is driven from the main thread. When threaded, the work is done by pool jobs, one at a time, which the
/// network thread sets off without waiting for a frame.
class FragmentWriter : public std::enable_shared_from_this<FragmentWriter> {
public:
    static constexpr std::string_view TemporarySuffix = ".tmp";

    struct Result {
        enum class Verdict { Stored, WrongMd5, WriteFailed, DiskFull };
        Verdict Outcome;
        std::string Detail;  ///< The MD5 that was found, or the failure's message.
    };

    struct Settings {
        std::string Target;
        std::string MD5;
        bool Threaded;

        /// Called on the main thread, at most once: after Finish, or sooner when a write fails. It may be
        /// destroyed on any thread.
        std::function<void(const Result&)> Done;
    };

    /// Creates the target's directory and deletes a left-over temporary file, or throws.
    static std::shared_ptr<FragmentWriter> Open(Settings settings);
    explicit FragmentWriter(Settings settings) : _settings(std::move(settings)) {}

    const std::shared_ptr<FragmentQueue> Fragments = std::make_shared<FragmentQueue>();

    bool IsThreaded() const { return _settings.Threaded; }

    /// The body is complete.
    void Finish();

    /// Gives up. It waits for a write in progress, so the temporary file's name is free when it returns.
    void Discard();

private:
    std::string TemporaryPath() const { return _settings.Target + std::string(TemporarySuffix); }
    void RequestStep();
    void ScheduleStep();
    void Step();
    std::optional<Result> WriteArrived();
    void Close();

    const Settings _settings;
    std::atomic<bool> _complete = false;
    std::atomic<int> _stepRequests = 0;  ///< Above zero while a step is scheduled or running.

    std::mutex _mutex;  ///< Guards the rest.
    std::optional<File> _file;
    Md5 _md5;
    std::atomic<bool> _discarded = false;
    bool _closed = false;
};

}  // namespace qel
