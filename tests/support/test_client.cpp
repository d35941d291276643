/*
 * Packs a game, runs the client on it in this process and steps its frames by hand, with Lua as
 * the way in for tests. Run, Eval, ErrorOf and the Lua form of StepUntil pass their code through
 * one Lua runner that turns results and errors alike into text. A log listener collects messages
 * under a mutex from before the client starts until after it has quit, and errors nobody took fail
 * the test at the end.
 */
#include "support/test_client.h"

#include "engine/base/files.h"
#include "engine/reflect/lua_types.h"
#include "engine/widgets/widget_root.h"
#include "engine/world/frame_loop.h"
#include "engine/world/scene_object.h"
#include "framework/ui/windows/ui_manager.h"
#include "tools/pack/packer.h"

#include <gtest/gtest.h>

#include <thread>

namespace qel::test {
namespace {

// Returns a success flag and one string. Counting with select("#") keeps nils: `return 1, nil,
// "a"` gives "1, nil, a". The chunk name puts "test:" and the line before the errors Lua raises.
constexpr std::string_view Runner = R"(
    local chunk, reason = loadstring(..., "=test")
    if not chunk then return false, reason end
    local function finish(ok, ...)
        local texts = {}
        for i = 1, select("#", ...) do texts[i] = tostring((select(i, ...))) end
        return ok, table.concat(texts, ", ")
    end
    return finish(pcall(chunk))
)";

/// Whether it succeeded, and its results or its error.
std::pair<bool, std::string> Execute(const std::string& code) {
    lua_State* L = Lua::State();
    if (!L) return {false, "no Lua state is open"};
    const Lua::StackScope scope(L);
    luaL_loadbuffer(L, Runner.data(), Runner.size(), "=runner");
    Lua::Push(L, code);
    if (!Lua::ProtectedCall(L, 1, 2)) return {false, "the runner failed"};
    return {lua_toboolean(L, -2), Lua::Type<std::string>::Get(L, -1)};
}

}  // namespace

std::string Pack(const TempDirectory& directory, GameFiles files) {
    files.try_emplace("src/main.lua", "function main() end");
    // Files of an earlier call for the same directory would otherwise end up in this package too.
    Files::DeleteTree(directory / "game");
    for (const auto& [name, bytes] : files) directory.Write("game/" + name, bytes);
    PackGame(directory / "game", directory / "out");
    return directory / "out/game.pak";
}

TestClient::TestClient(Setup setup)
    : _dataDirectory(setup.DataDirectory.empty() ? _directory / "data" : setup.DataDirectory) {
    for (const auto& [method, result] : setup.Answers) Native.Answer(method, result);
    const std::string package =
        setup.Package.empty() ? Pack(_directory, std::move(setup.Files)) : std::move(setup.Package);
    _listener = [this](const std::string& message, const std::string&, LogType type) {
        std::lock_guard lock(_mutex);
        _log.push_back(message);
        if (type == LogType::Error || type == LogType::Exception) _errors.push_back(message);
    };
    // Added before the client exists, so that errors during its start count as well.
    Log::AddListener(_listener);
    // Or the crash reporter would make it on a pool thread, as a stray step of a test's DiskFault.
    Files::CreateDirectories(DataPath("Crashes"));
    _client.emplace(Client::Options{package, _dataDirectory}, setup.Device ? *setup.Device : Native);
    if (!setup.ShowWindows) {
        // Without the root of the framework's windows, the client starts and restarts without any.
        if (WidgetRoot* root = UIManager::LoadingUIRoot()) DestroyNow(&root->GetSceneObject());
    }
    if (setup.RunFirstFrame) Step();
}

TestClient::~TestClient() {
    // Quitting comes first so that errors logged on the way out are still collected. The listener
    // captures this object and must be gone before the members are.
    Quit();
    Log::RemoveListener(_listener);
    for (const std::string& error : TakeErrors()) ADD_FAILURE() << "unexpected error: " << error;
}

void TestClient::Step(int frames) {
    for (; frames > 0; --frames) FrameLoop::Step(FrameTime);
}

bool TestClient::StepUntil(const std::function<bool()>& condition,
                           std::chrono::steady_clock::duration patience) {
    using namespace std::chrono;
    // The condition is tested before the first step, so one that already holds costs no frame. The
    // deadline is in real time, not in the client's fixed frame time.
    for (const auto deadline = steady_clock::now() + patience; !condition(); Step()) {
        if (steady_clock::now() > deadline) {
            ADD_FAILURE() << "the condition did not come true";
            return false;
        }
        std::this_thread::sleep_for(100us);
    }
    return true;
}

bool TestClient::StepUntil(const std::string& luaCondition) {
    SCOPED_TRACE(luaCondition);
    // An error in the condition gives its message instead of "true", so the wait ends at once with
    // the failure Run reported. An unset global counts as false and keeps the frames going.
    return StepUntil([&] { return Eval("not (" + luaCondition + ")") != "true"; });
}

void TestClient::Restart() {
    Run("QelApp.NeedRestart = true");
    Step();
}

std::string TestClient::Run(const std::string& code) {
    const auto [succeeded, text] = Execute(code);
    if (!succeeded) ADD_FAILURE() << text << "\nin: " << code;
    return text;
}

std::string TestClient::ErrorOf(const std::string& code) {
    const auto [succeeded, text] = Execute(code);
    return succeeded ? std::string() : text;
}

std::vector<std::string> TestClient::TakeErrors() {
    // Taking empties the list, which is how a test marks errors as expected: the destructor
    // reports only what is left.
    std::lock_guard lock(_mutex);
    return std::exchange(_errors, {});
}

std::vector<std::string> TestClient::TakeLog() {
    std::lock_guard lock(_mutex);
    return std::exchange(_log, {});
}

std::string TestClient::DataPath(std::string_view name) const {
    return name.empty() ? _dataDirectory : Files::Join(_dataDirectory, name);
}

}  // namespace qel::test
