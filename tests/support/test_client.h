#pragma once

#include "engine/base/log.h"
#include "framework/app/client.h"
#include "support/paths.h"
#include "support/recording_activity.h"

#include <chrono>
#include <functional>
#include <optional>

namespace qel::test {

/// A game's files, by their path below its folder. An empty "src/main.lua" is added when there is none.
using GameFiles = std::map<std::string, std::string>;

/// Packs a game below `directory` ("out/game.pak" and whatever else the packer writes), and gives the
/// package.
std::string Pack(const TempDirectory& directory, GameFiles files);

/// The real client, headless and on a fixed clock. A process runs one; for more, see InChildProcess.
/// Errors that were logged and not taken fail the test.
class TestClient {
public:
    static constexpr double FrameTime = 0.02;

    struct Setup {
        GameFiles Files;
        std::string Package;                             ///< A package made before; Files are then unused.
        Activity* Device = nullptr;                      ///< Answers in place of Native when set.
        std::string DataDirectory;                       ///< A new, temporary one when empty.
        std::map<std::string, Activity::Value> Answers;  ///< Of the activity, by method.
        bool RunFirstFrame = true;
        /// Shows the framework's start-up windows, which a test otherwise starts without.
        bool ShowWindows = false;
    };

    TestClient() : TestClient(Setup()) {}
    explicit TestClient(Setup setup);
    ~TestClient();

    RecordingActivity Native;

    void Step(int frames = 1);

    /// Steps until the condition holds. Fails the test, and gives false, when `patience` passes first.
    bool StepUntil(const std::function<bool()>& condition,
                   std::chrono::steady_clock::duration patience = std::chrono::minutes(1));
    bool StepUntil(const std::string& luaCondition);

    /// Restarts the framework, as a script would.
    void Restart();

    /// Runs Lua, and gives what it returns, joined with ", ". An error fails the test.
    std::string Run(const std::string& code);
    std::string Eval(const std::string& expressions) { return Run("return " + expressions); }

    /// The message of the error that the code raises; empty when it raises none.
    std::string ErrorOf(const std::string& code);

    /// What was logged since it was last taken. Lua errors are among the errors unless the game has its own
    /// hook.
    std::vector<std::string> TakeErrors();
    std::vector<std::string> TakeLog();

    /// Quits now, so that a test can look at what is left.
    void Quit() { _client.reset(); }

    std::string DataPath(std::string_view name = {}) const;

    /// Holds the game's sources and the packer's output.
    const TempDirectory& Directory() const { return _directory; }

private:
    TempDirectory _directory;
    std::string _dataDirectory;
    std::mutex _mutex;
    std::vector<std::string> _errors, _log;
    Log::Callback _listener;
    std::optional<Client> _client;
};

}  // namespace qel::test
