/*
 * Tests the watchdog thread that compares frame numbers at intervals and reports when the number
 * stops changing. Scripts feed it the frame number and a trail of recent calls; its findings come
 * back through the log and the script's error hook. The watchdog's settings are static, so the
 * tests set the interval and limit they depend on before starting it. The first interval is an
 * hour long, which keeps checks out of the way while the trail is filled.
 */
#include "framework/core/main_thread_detect.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <atomic>

namespace qel::test {
namespace {

using namespace testing;

TEST(WatchdogThreads, AStalledLuaLoopIsReportedWithItsNewestBreadcrumbs) {
    TestClient client;
    client.Run(R"(
        function __G__TRACKBACK_ERROR__(_, message) reported = message end
        local W, load = MainThreadDetect, ThreadDetectRecordFuncType.BundleLoaderLoad
        W.SetLastFuncName(load, 0, "dropped while stopped")
        W.SetFrameCount(7)
        W.SetCheckInterval(3600 * 1000)
        W.Start()
        W.Start()
        for step = 1, 51 do W.SetLastFuncName(load, step, "maps/keep") end
        W.Stop()
        W.SetCheckInterval(1)
        W.SetFreezeTimesLimit(3)
        W.Start()
        -- The loop ends when the log file shows that the watchdog has given up.
        local log = "Logs/" .. FileUtils.ListFiles("Logs"):match("game.-log")
        repeat until FileUtils.ReadShareFileStringInData(log):find "over limit.*Thread Detect Stop")");
    client.StepUntil("reported");

    std::string report;
    // The trail keeps the newest 50 entries: of the steps 1 to 51 the first has fallen out. The
    // entry with step 0 was never taken, because the watchdog was not running.
    for (int step = 2; step <= 51; ++step) report += fmt::format("BundleLoaderLoad==maps/keep=={}\n", step);
    report += "1|7|7";
    EXPECT_EQ(client.Eval("reported"), "freezeTimes over limit:\n" + report);
    EXPECT_THAT(client.TakeErrors(), SizeIs(1));
    // Start was called three times but logged twice, since a call while running does nothing. The
    // report is logged at each of the three checks the limit allows, yet raised as an error just
    // once.
    EXPECT_THAT(client.TakeLog(), AllOf(Contains(report).Times(3), Contains("Thread Detect Start").Times(2)));

    // The count of unchanged checks outlasts the stop.
    client.Run("reported = nil; MainThreadDetect.Start()");
    client.StepUntil("reported");
    EXPECT_THAT(client.TakeErrors(), SizeIs(1));
    EXPECT_THAT(client.TakeLog(), Contains(report).Times(1));
}

TEST(WatchdogThreads, AMovingFrameNumberClearsTheCount) {
    TestClient client;
    std::atomic<int> stalls = 0;

    const Log::Callback count = [&](const std::string& message, const std::string&, LogType) {
        stalls += message.starts_with("0|");
    };
    // The listener runs on the watchdog's thread, hence the atomic counter. It refers to locals of
    // this test and must be removed before they go.
    Log::AddListener(count);
    MainThreadDetect::SetCheckInterval(10);
    MainThreadDetect::SetFreezeTimesLimit(150);
    MainThreadDetect::Start();
    client.StepUntil([&, frame = 0]() mutable {
        // The frame moves on after every 10 or so stalled checks, far below the limit of 150. Over
        // 160 stalls in all would have ended the watchdog if the count were not cleared in
        // between.
        if (stalls >= frame * 10) MainThreadDetect::SetFrameCount(++frame);
        return stalls > 160 || !MainThreadDetect::IsRunning();
    });
    EXPECT_TRUE(MainThreadDetect::IsRunning());
    MainThreadDetect::Stop();
    Log::RemoveListener(count);
}

TEST(WatchdogThreads, QuittingDoesNotWaitForTheNextCheck) {
    TestClient client;
    // With checks an hour apart, a Quit that waited for the next one would hang the test. A
    // restart, by contrast, leaves the watchdog running.
    client.Run("MainThreadDetect.SetCheckInterval(3600 * 1000); MainThreadDetect.Start()");
    client.Restart();
    EXPECT_TRUE(MainThreadDetect::IsRunning());
    client.Quit();
    EXPECT_FALSE(MainThreadDetect::IsRunning());
}

}  // namespace
}  // namespace qel::test
