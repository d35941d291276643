/*
 * Schedules local notifications from Lua and watches them fall due, repeat and be cancelled. Shown
 * notifications are recognised by their log lines, pending ones by LocalNotification::IsScheduled.
 * Ids recorded in a preference are cancelled when the application comes back from a pause or the
 * client restarts.
 */
#include "engine/host/local_notification.h"
#include "engine/world/application.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

TEST(NotificationThreads, FallDueOnceOrRepeatedlyUntilCancelled) {
    TestClient client;
    client.TakeLog();
    // The second Send with id 1 replaces the first, so 'Walls' may appear and 'Replaced' is never
    // due.
    client.Run(R"(
        LocalNotification.Send(1, 3600, "Replaced", "")
        LocalNotification.Send(2, 3600, "Later", "")
        LocalNotification.Send(1, 0.01, "Walls", "built")
        LocalNotification.SendRepeating(3, 0, 0.02, "Harvest", "ready"))");
    std::multiset<std::string> shown;
    // Lines are gathered over many steps in a multiset, which keeps duplicates and so can count
    // three repeats. Id 1 must also leave the schedule once it has been shown.
    client.StepUntil([&] {
        for (const std::string& line : client.TakeLog()) shown.insert(line);
        return shown.count("Notification 3: Harvest: ready") >= 3 && !LocalNotification::IsScheduled(1);
    });
    EXPECT_TRUE(LocalNotification::IsScheduled(2));
    client.Run("LocalNotification.CancelAll()");
    for (const std::string& line : client.TakeLog()) shown.insert(line);
    EXPECT_THAT(shown,
                AllOf(Contains("Notification 1: Walls: built").Times(1), Not(Contains(HasSubstr("Later")))));
    EXPECT_FALSE(LocalNotification::IsScheduled(2) || LocalNotification::IsScheduled(3));
    EXPECT_THAT(client.ErrorOf("LocalNotification.SendRepeating(1, 0, 0, '', '')"),
                HasSubstr("interval must be"));
}

TEST(NotificationThreads, RecordedOnesAreCancelledOnComingBackAndOnARestart) {
    TestClient client;
    client.Run(R"(
        for _, id in ipairs({0, 12, 34}) do LocalNotification.Send(id, 3600, "", "") end
        Preferences.SetString("kalvento_notify_ids", "12|x|34|")
        pauses = ""
        QelNotification.Instance.onAppPause = QelNotification.NotifyCallback(function(paused)
            pauses = pauses .. tostring(paused) .. " " .. Preferences.GetString("kalvento_notify_ids") .. ";"
        end))");
    // Pausing cancels nothing. Coming back cancels 12 and 34, skips the unreadable x and leaves
    // the unrecorded 0 alone. The callback still sees the list, which is emptied afterwards.
    Application::SetPaused(true);
    EXPECT_TRUE(LocalNotification::IsScheduled(12));
    Application::SetPaused(false);
    EXPECT_FALSE(LocalNotification::IsScheduled(12) || LocalNotification::IsScheduled(34));
    EXPECT_TRUE(LocalNotification::IsScheduled(0));
    EXPECT_EQ(client.Eval("pauses, Preferences.GetString('kalvento_notify_ids')"),
              "true 12|x|34|;false 12|x|34|;, ");

    client.Run("Preferences.SetString('kalvento_notify_ids', '0')");
    client.Restart();
    EXPECT_FALSE(LocalNotification::IsScheduled(0));
    EXPECT_EQ(client.Eval("QelNotification.Instance.onAppPause"), "nil");
}

}  // namespace
}  // namespace qel::test
