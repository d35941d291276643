/*
 * Runs Lua scripts inside a TestClient and checks how the host starts, restarts and quits them,
 * finds their modules, passes them values and runs their delayed calls. A test hands in its
 * scripts as files or through Run, advances frames with Step, and reads values back with Eval as
 * text joined by commas. TakeErrors and TakeLog empty what they return, so a later check sees just
 * what came after the earlier one.
 */
#include "engine/base/files.h"
#include "engine/world/application.h"
#include "framework/core/lua_manager.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace qel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(ScriptHost, StartsInTheFirstFrameAndRestartsWithoutQuitting) {
    TestClient client({.Files = {{"src/main.lua", R"(
        calls = {}
        local function note(name) return function(...) calls[#calls + 1] = name .. select('#', ...) end end
        function main()
            startFrame = Time.FrameCount
            UpdateBeat:Add(note('update')); LateUpdateBeat:Add(note('late')); FixedUpdateBeat:Add(note('fixed'))
        end
        function OnAppPause(paused) calls[#calls + 1] = tostring(paused) end
        function OnAppQuit() print('quit') end
        error('after the definitions'))"}}});
    EXPECT_THAT(client.TakeErrors(), ElementsAre("LUA ERROR: main:10: after the definitions"));
    Application::SetPaused(true);
    Application::SetPaused(false);
    // The digit after each name is the number of arguments the beat passed: one for fixed, two for
    // update, none for late.
    EXPECT_EQ(client.Eval("startFrame, unpack(calls)"), "1, fixed1, update2, late0, true, false");
    EXPECT_EQ(client.Eval("PLATFORM_ANDROID, IS_CLIENT, QEL_DEBUG, type(qel), QelApp.FrameRate"),
              "true, true, false, table, 30");

    // All three must vanish with the old scripts. A wait that survived would call error and add to
    // the single error expected from loading main.lua again.
    client.Run("leftover = true; QelApp.IsNewPackage = true; QelCo.WaitForFrame(2, error, 'old')");
    client.Restart();
    EXPECT_EQ(client.TakeErrors().size(), 1u);
    // startFrame is 2 because the frame count runs on across the restart.
    EXPECT_EQ(
        client.Eval(
            "leftover, startFrame, QelApp.NeedRestart, QelApp.IsNewPackage, QelCo.IsWaitRoutine('old')"),
        "nil, 2, false, false, false");
    EXPECT_THAT(client.TakeLog(), testing::Not(Contains("quit")));
    client.Quit();
    EXPECT_THAT(client.TakeLog(), Contains("quit").Times(1));
}

TEST(ScriptHost, ManyRestartsLeaveNothingBehind) {
    // main ties script functions to engine events and leaves two delayed calls pending. The
    // finalizer on held[3] reaches for engine objects, and it runs at the latest when its Lua
    // state closes, so the teardown must still be able to answer it.
    TestClient client({.Files = {{"src/main.lua", R"(
        function main()
            Application.LowMemory:Add(print)
            QelSDK.Instance:AddSdkCallBack(print); QelSDK.Instance:AddSdkCallBack(error)
            held = {QelSDK.Instance.onSdkCallback, SceneManager.ActiveScene, newproxy(true)}
            getmetatable(held[3]).__gc = function() return held[2].Name, QelSDK.Instance, Application.Quitting end
            QelCo.WaitForTime(100, print); Routine.Start(Routine.WaitSeconds, 100)
        end)"}}});
    // Counted after main has run once, so each restart has to release as much as the next main
    // adds.
    const size_t objects = Objects::All().size(), listeners = Application::LowMemory.Targets().size();
    for (int i = 0; i < 200; ++i) client.Restart();
    EXPECT_EQ(Objects::All().size(), objects);
    EXPECT_EQ(Application::LowMemory.Targets().size(), listeners);
}

TEST(ScriptHost, PassesOneToFiveValuesSinglyAndOtherwiseAnArray) {
    TestClient client;
    // type(...) fails when it gets no value at all, so "array of 0" shows that an empty table was
    // passed. The __index hook makes reading an undefined global an error, yet a missing function
    // must still end in a log line and a zero result.
    client.Run(R"(
        function qel.describe(...) return type(...) == 'table' and 'array of ' .. #... or table.concat({...}, '+') end
        __ = qel.describe
        setmetatable(_G, {__index = function(_, name) error('undefined ' .. name) end}))");
    LuaManager& host = *LuaManager::Instance();
    EXPECT_EQ(host.InvokeFunction<std::string>("qel.describe"), "array of 0");
    EXPECT_EQ(host.InvokeFunction<std::string>("qel.describe", 1, "b"), "1+b");
    EXPECT_EQ(host.InvokeFunction<std::string>("qel.describe", 1, 2, 3, 4, 5, 6), "array of 6");
    EXPECT_EQ(host.InvokeFunction<int>("nothing.here"), 0);
    EXPECT_THAT(client.TakeLog(), Contains(HasSubstr("'nothing.here' does not exist")));
    EXPECT_EQ(client.Eval("QelUtils.DoTranslate('a', 2), QelUtils.DoTranslate{1, 2, 3, 4, 5, 6}"),
              "a+2, array of 6");
}

TEST(ScriptHost, FindsScriptsInTheUpdateAndThenInThePackage) {
    TestClient client({.Files = {{"src/army/unit.lua", "return 'package'"},
                                 {"src/base/army/unit.lua", "return 'shadowed'"},
                                 {"src/base/list.lua", "return debug.getinfo(1).source"}}});
    // src is searched before src/base, so the second army/unit.lua stays hidden, while list is
    // found in src/base and carries its module name as its source.
    EXPECT_EQ(client.Eval("require('army.unit'), require('list')"), "package, @list");
    client.Run(R"(FileUtils.WriteRes('src/army/unit.lua', "return 'update'"))");
    // dofile runs the file anew, whereas require would return the value it stored for army.unit
    // above.
    EXPECT_EQ(client.Eval("dofile('army/unit.lua')"), "update");
    EXPECT_THAT(client.ErrorOf("require 'army.ghost'"),
                HasSubstr("\n\tno file 'src/army/ghost.lua'\n\tno file 'src/base/army/ghost.lua'"));
    EXPECT_THAT(client.TakeErrors(),
                ElementsAre(HasSubstr("[LuaFileUtils]: [ERROR]Can't find lua file [army/ghost].")));
}

TEST(ScriptHost, OpensTheBundledLibrariesAndThoseThatAreInstalled) {
    // Lua reads LUA_CPATH when a state opens its package library, so it must be set before the
    // client exists.
    setenv("LUA_CPATH", BuildPath("tests/modules/?.so").c_str(), true);
    TestClient client;
    EXPECT_EQ(client.Eval("STAND_IN_OPENED, require('sproto.core')"), "true, the stand-in");
    // In the middle of a list a call gives one value, so the message after the nil from decode is
    // dropped. The parentheses do the same for b64, which stands last. The match gives 2, the
    // position after the "a".
    EXPECT_EQ(client.Eval("require('cjson').encode{1}, require('cjson.safe').decode('{'), "
                          "require('lpeg').P('a'):match('a'),"
                          "type(require('socket.core').gettime()), (require('mime.core').b64('a'))"),
              "[1], nil, 2, number, YQ==");
    EXPECT_THAT(client.ErrorOf("require 'pb'"), HasSubstr("lua-protobuf is not bundled: install it"));
    client.TakeErrors();

    // From this directory the relative patterns would lead to the module found above, so nil shows
    // that they were not followed.
    std::filesystem::current_path(BuildPath("tests/modules"));
    setenv("LUA_CPATH", "./?.so;?.so", true);
    client.Restart();
    EXPECT_EQ(client.Eval("STAND_IN_OPENED"), "nil");
}

TEST(DelayedCalls, RunOnTimeAndByName) {
    TestClient client;
    // The second wait named 'a' replaces the first. StopWait('') must leave the unnamed waits
    // alone, and a wait of zero frames runs at once.
    client.Run(R"(
        marks = {}
        local function mark(name) return function() marks[#marks + 1] = name .. Time.FrameCount end end
        QelCo.WaitForTime(0.02, mark('replaced'), 'a'); QelCo.WaitForTime(0.1, mark('time'), 'a')
        QelCo.WaitForFrame(2, mark('frames')); QelCo.WaitForFrame(2, mark('unnamed'), nil)
        QelCo.WaitForEndOfFrame(mark('end')); QelCo.WaitForFixedUpdate(mark('fixed'))
        QelCo.WaitForFrame(1, mark('stopped'), 'b'); QelCo.StopWait('b'); QelCo.StopWait('')
        QelCo.WaitForFrame(0, function() mark('now')(); QelCo.WaitForFrame(99, error, 'c') end, 'c'))");
    client.Step(10);
    // The scripts run in frame 1, so a wait of two frames marks frame 3.
    EXPECT_EQ(client.Eval("table.concat(marks, ' ')"), "now1 fixed2 end2 frames3 unnamed3 time6");
    // The callback of 'c' starts a new wait under its own name, and finishing the old one must not
    // remove the new one.
    EXPECT_EQ(client.Eval("QelCo.IsWaitRoutine('a'), QelCo.IsWaitRoutine('c')"), "false, true");
}

}  // namespace
}  // namespace qel::test
