/*
 * Follows errors and messages to the places where they end up: the script's error hook, the daily
 * log file and the crash report. The hook tests install a Lua function that collects its calls in
 * a table, and compare that table with the errors the client took. Messages from worker threads
 * are held until a Step, so those tests drain the pool first and step afterwards. The file tests
 * prepare a data directory before the client starts, because old logs are sorted out during the
 * start.
 */
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/thread_pool.h"
#include "framework/core/qel_log.h"
#include "framework/core/qel_reporter.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace qel::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The hook keeps what it gets in `reports`. With hookFails set it also logs an error and then
// raises one, the two ways in which it could call itself again.
const GameFiles WithHook = {{"src/main.lua", R"(
    reports = {}
    function __G__TRACKBACK_ERROR__(prefix, message, trace)
        reports[#reports + 1] = prefix .. message .. ' | ' .. trace
        if hookFails then Debug.LogError('logged in the hook'); error('the hook is broken') end
    end
    function main() end)"}};

TEST(ErrorHookThreads, GetsScriptErrorsAndEngineErrorsOnTheMainThread) {
    TestClient client({.Files = WithHook});
    client.Run("QelCo.WaitForFrame(1, function() QelDef.DataPath = 1 end)");
    client.Step();
    EXPECT_THAT(client.Eval("reports[1]"),
                HasSubstr("LUA ERROR: test:1: QelDef.DataPath is read-only | stack traceback:\n"));

    ThreadPool::Run([] {
        // Of these three messages just the last may reach the hook. An assertion goes to the log
        // alone, and so does the error about a bundle that is already loaded.
        Log::Write(LogType::Assertion, "only filed", "");
        Log::Error(std::string("a.bytes: ") + QelReporter::BundleAlreadyLoaded);
        Log::Error("from a worker");
    });
    ThreadPool::Drain();
    // The worker has finished, but the count is still 1: the hook runs Lua, so its call waits for
    // the main thread's next step.
    EXPECT_EQ(client.Eval("#reports"), "1");
    client.Step();
    EXPECT_THAT(client.Eval("#reports, reports[2]"),
                HasSubstr("2, QEL ERROR: from a worker | stack traceback:\n"));
    client.TakeErrors();
}

TEST(ErrorHook, IsNotEnteredAgainByItsOwnFailure) {
    TestClient client({.Files = WithHook});
    client.Run("hookFails = true; QelCo.WaitForFrame(0, function() error('first') end)");
    EXPECT_EQ(client.Eval("#reports"), "1");
    // The hook ran once, yet no error is lost: its own two come first, and the one that set it off
    // follows.
    EXPECT_THAT(client.TakeErrors(),
                ElementsAre("logged in the hook", HasSubstr("the hook is broken"), HasSubstr("first")));
}

TEST(LogFile, ReplacesOldLogsAndCopiesTheEngineLog) {
    setenv("TZ", "UTC0", true);
    tzset();
    const TempDirectory data;
    // Log names carry the start of the day in seconds, which this division finds for UTC and no
    // other zone, hence TZ above. For example, 1000000000 / 86400 * 86400 = 999993600.
    const auto name = [today = std::time(nullptr) / 86400 * 86400](int daysAgo) {
        return fmt::format("game_{}.log", today - daysAgo * 86400);
    };
    for (const std::string& file : {name(1), name(2), std::string("notes.txt")})
        data.Write("Logs/" + file, "old");
    // Today's log has grown to 40 MiB and must be begun anew, not appended to. Yesterday's log
    // stays; the older one and the stray text file go.
    std::filesystem::resize_file(data.Write("Logs/" + name(0), "oversized"), 40 << 20);

    TestClient client({.DataDirectory = data.Path()});
    client.Run("print('100%', nil)");
    QelLog::Info("Quiet", "below the threshold");
    QelLog::Warning("ResModule", "{0} of {1}", 1, "two");
    // Braces without a matching argument must come out as they are: {7} has no eighth argument,
    // and the lone brace opens nothing.
    QelLog::Error("Json", "a lone { and {7}", 1);
    client.TakeErrors();

    EXPECT_THAT(Files::ListTree(data / "Logs"), ElementsAre(name(1), name(0)));
    const std::string log = Files::Read(data / ("Logs/" + name(0)));
    const std::string time = "[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{4}";
    EXPECT_THAT(log, ContainsRegex("\\[" + time + "\\] -- 100%\tnil\n\n\\["));
    EXPECT_THAT(
        log, ContainsRegex(" -- " + time + ": \\[ResModule\\]: 1 of two\n[^\n]*diagnostics_test[^\n]*\n\n"));
    EXPECT_THAT(log,
                ContainsRegex(
                    "\\[Json\\]: \\[ERROR\\]a lone \\{ and \\{7\\}\n\n[^\n]*diagnostics_test.cpp:[0-9]+\t"));
    EXPECT_THAT(log, Not(HasSubstr("threshold")));
    EXPECT_THAT(log, Not(HasSubstr("oversized")));
}

TEST(CrashReportThreads, WritesWhatScriptsRecord) {
    TestClient client({.Answers = {{"getDeviceID", std::string("abc")}}});
    // Crash reporting is ready some frames after the start, and what is recorded before that is
    // dropped. The script clears the flag for a moment to show this: 'too early' is missing from
    // the report.
    client.StepUntil("QelUtils.CrashReportInited");
    client.Run(R"(
        QelUtils.CrashReportInited = false; QelUtils.SetCrashReportLog('too early'); QelUtils.CrashReportInited = true
        QelUtils.SetCrashReportPlayerID('7'); QelUtils.SetCrashReportCustomKey('map', 'keep')
        QelUtils.SetCrashReportLog('marching'); QelUtils.SetCrashReportLogException('lost'))");
    const auto reports = Files::List(client.DataPath("Crashes"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(
        Files::Read(client.DataPath("Crashes/" + reports[0])),
        R"({"exception":"lost","user":"7","keys":{"device_id":"abc","map":"keep"},"log":["marching"]})");
}

}  // namespace
}  // namespace qel::test
