#include "engine/host/programs.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/text.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <system_error>

namespace qel {
namespace {

/// Gives the system's error number, or 0.
int Spawn(const std::vector<std::string>& command, int output, pid_t& child) {
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    const int error = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

Failure CannotRun(const std::vector<std::string>& command, int error) {
    return Failure("cannot run '{}': {}", command.front(), std::generic_category().message(error));
}

std::string ReadToEnd(int descriptor) {
    std::string text;
    char buffer[4096];
    while (const ssize_t got = read(descriptor, buffer, sizeof buffer)) {
        if (got < 0 && errno != EINTR) break;
        if (got > 0) text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& command) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw CannotRun(command, errno);
    pid_t child = 0;
    const int error = Spawn(command, ends[1], child);
    close(ends[1]);
    std::string output = ReadToEnd(ends[0]);
    close(ends[0]);
    if (error != 0) throw CannotRun(command, error);

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw CannotRun(command, errno);
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::move(output)};
}

void StartProgram(const std::vector<std::string>& command) {
    static std::mutex mutex;
    static std::vector<pid_t> started;
    std::lock_guard lock(mutex);
    // Each call collects the earlier ones that have ended.
    std::erase_if(started, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
    pid_t child = 0;
    if (const int error = Spawn(command, STDERR_FILENO, child)) throw CannotRun(command, error);
    started.push_back(child);
}

bool IsProgramInstalled(const std::string& name) {
    const char* path = std::getenv("PATH");
    return std::ranges::any_of(Text::Split(path ? path : "", ":"), [&](std::string_view directory) {
        return access(Files::Join(directory, name).c_str(), X_OK) == 0;
    });
}

}  // namespace qel
