#pragma once

#include "support/paths.h"

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel::test {

/// A program that runs beside the test. It is killed with this object.
class Process {
public:
    /// `environment` holds further "NAME=value" entries.
    explicit Process(const std::vector<std::string>& command,
                     const std::vector<std::string>& environment = {});
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    /// Its exit status, or 128 plus the signal that ended it.
    int Wait();
    void Signal(int signal);

    /// Waits until standard output holds `text`; false when the program ends or a minute passes first.
    bool WaitForOutput(std::string_view text);

    std::string Output() const;
    std::string Errors() const;

private:
    bool HasEnded(bool wait);

    TempDirectory _streams;
    pid_t _id;
    std::optional<int> _status;
};

/// Runs `body` in a copy of this process, for what needs a fresh process or gets killed. Failed expectations
/// in it fail the test. Call it before anything has started a thread. Returns false when the copy was killed.
bool InChildProcess(const std::function<void()>& body);

}  // namespace qel::test
