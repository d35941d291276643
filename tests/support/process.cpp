/*
 * Runs other programs, or a fork of the test itself, and turns how they end into one number. A
 * Process sends its output and errors to files in a temporary directory, so they can be read at
 * any time without draining a pipe. HasEnded collects the exit status once and keeps it in
 * `_status`, on which Wait, Signal and WaitForOutput rely.
 */
#include "support/process.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace qel::test {
namespace {

int ToStatus(int waitResult) {
    // A program killed by SIGKILL, signal 9, gives 137.
    return WIFEXITED(waitResult) ? WEXITSTATUS(waitResult) : 128 + WTERMSIG(waitResult);
}

// The pointers lead into `texts`, which has to outlive them unchanged.
std::vector<char*> ToPointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    return pointers;
}

}  // namespace

Process::Process(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    std::vector<char*> arguments = ToPointers(command), variables = ToPointers(environment);
    // The caller's entries come before the inherited ones, so a lookup that takes the first match
    // finds them.
    for (char** variable = environ; *variable; ++variable) variables.push_back(*variable);
    arguments.push_back(nullptr);
    variables.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Write creates the file beforehand, so opening needs no O_CREAT and Output can read it from
    // the start.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, _streams.Write("out", "").c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _streams.Write("err", "").c_str(), O_WRONLY, 0);
    const int error = posix_spawnp(&_id, arguments[0], &actions, nullptr, arguments.data(), variables.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error instead of setting errno. The destructor does not run after
    // this throw, so nothing is signalled, but `_streams` still removes its files.
    if (error != 0) throw Failure("cannot start '{}'", command[0]);
}

Process::~Process() {
    // SIGKILL cannot be ignored, so the wait that follows ends, and it leaves no zombie behind.
    Signal(SIGKILL);
    Wait();
}

int Process::Wait() {
    while (!HasEnded(true)) continue;
    return *_status;
}

void Process::Signal(int signal) {
    // Once the status is collected, the system may give the id to another process.
    if (!_status) kill(_id, signal);
}

bool Process::WaitForOutput(std::string_view text) {
    using namespace std::chrono;
    for (const auto deadline = steady_clock::now() + 1min; steady_clock::now() < deadline;) {
        // Asked before the output is read, so that text written just before the end is still
        // found.
        const bool ended = HasEnded(false);
        if (Text::Contains(Output(), text)) return true;
        if (ended) break;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

std::string Process::Output() const {
    return Files::Read(_streams / "out");
}

std::string Process::Errors() const {
    return Files::Read(_streams / "err");
}

bool Process::HasEnded(bool wait) {
    int result = 0;
    // A child can be waited for only once, so a known status skips the call. With WNOHANG, waitpid
    // returns 0 while the program runs.
    if (!_status && waitpid(_id, &result, wait ? 0 : WNOHANG) == _id) _status = ToStatus(result);
    return _status.has_value();
}

bool InChildProcess(const std::function<void()>& body) {
    // Text still buffered at the fork would otherwise be printed by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        EXPECT_NO_THROW(body());
        // The child's failures are recorded in its own memory, so only the exit status carries
        // them to the parent.
        std::exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int result = 0;
    waitpid(child, &result, 0);
    if (ToStatus(result) == 128 + SIGKILL) return false;
    EXPECT_EQ(ToStatus(result), 0) << "the child process failed";
    return true;
}

}  // namespace qel::test
