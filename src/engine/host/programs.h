#pragma once

#include <string>
#include <vector>

namespace qel {

struct ProgramResult {
    int Status;  ///< The exit status, or -1 when a signal ended the program.
    std::string Output;
};

/// Runs one of the desktop's programs, found on the PATH, and waits for it. No shell sees the arguments.
/// Throws a Failure when it cannot be started.
ProgramResult RunProgram(const std::vector<std::string>& command);

/// The same without waiting. What it prints goes to standard error.
void StartProgram(const std::vector<std::string>& command);

bool IsProgramInstalled(const std::string& name);

}  // namespace qel
