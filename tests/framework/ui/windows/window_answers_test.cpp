/*
 * Opens each window from Lua on a headless client, taps its parts or closes it, and compares the
 * notes its callbacks left in `said` with an expected string. A note is the callback's tag
 * followed by its arguments, and Heard() joins the notes and empties the list, so each check sees
 * only what came since the last one. The table tests run all their rows on one client, so a row
 * must not leave behind anything that upsets the next.
 */
#include "window_driver.h"

#include "support/picture.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

/// Each window, opened from Lua and clicked as a player does: what it answered, and whether it is still open.
TEST(Windows, EachAnswersOnceThroughRealInput) {
    // Taps are paths below Window and are made in order; Heard lists the answers in that same
    // order. Two taps on btn_yes of the alert that stays open give "answer true; answer true", one
    // note per tap.
    const struct {
        std::string Open, Window;
        std::vector<std::string> Taps;
        std::string Heard;
        bool StaysOpen;
    } cases[] = {
        {"UIManager.ShowAlert('Siege', 'Hold the gate?', 'Hold', 'Flee', true, say('answer'), say('closed'))",
         "ui_alert",
         {"dialog/btn_yes"},
         "answer true",
         false},
        {"UIManager.ShowAlert('Siege', 'Hold the gate?', 'Hold', 'Flee', true, say('answer'), say('closed'))",
         "ui_alert",
         {"dialog/btn_no"},
         "answer false",
         false},
        {"UIManager.ShowAlert('Siege', 'Hold?', 'Hold', 'Flee', true, say('answer'), say('closed'))",
         "ui_alert",
         {"dialog/btn_close"},
         "closed",
         false},
        {"UIManager.ShowConfirmAlert('Siege', 'The gate holds.', 'Good', false, say('answer'))",
         "ui_alert",
         {"dialog/btn_yes"},
         "answer true",
         false},
        {"UIManager.ShowAlert('Siege', 'Again?', 'Yes', 'No', false, say('answer'), nil, true)",
         "ui_alert",
         {"dialog/btn_yes", "dialog/btn_yes"},
         "answer true; answer true",
         true},
        {"UIManager.SetInform('News', 'The walls are mended.', 'Read', 'Later', say('answer'), "
         "say('closed'))",
         "ui_inform_window",
         {"dialog/btn_no", "dialog/btn_yes"},
         "answer false; answer true",
         true},
        {"UIManager.SetInform('News', 'The walls are mended.', 'Read', 'Later', say('answer'), "
         "say('closed'))",
         "ui_inform_window",
         {"dialog/btn_close"},
         "closed",
         false},
        {"UIManager.ShowUpdateAnnounce('1.1', 'Catapults', 'Loading/AssetEN/backdrop.png', 'Play', "
         "say('play'))",
         "ui_update_announce",
         {"dialog/btn_yes"},
         "play",
         false},
        {"UIManager.ShowBanned('Banned', '{\"ban_until_time\": -1, \"message2\": \"Read the rules\"}', "
         "say('answer'), say('copy'))",
         "ui_account_banned",
         {"dialog/btn_copy", "dialog/btn_copy2", "dialog/message_label2", "dialog/btn_no"},
         "copy line_id; copy player_id; copy link; answer false",
         false},
        {"UIManager.ShowAutoRepairRes('Mended', '{\"message3\": \"Our pages\"}', say('yes'), say('no'), "
         "say('copy'))",
         "ui_auto_repair_res",
         {"dialog/btn_no", "dialog/btn_copy", "dialog/message_label3", "dialog/btn_yes"},
         "no; copy copy; copy link; yes",
         false},
        {"UIManager.SetPcLogin('Guest', '{\"mail\": {\"icon\": \"line\", \"name\": \"Mail\"}}', "
         "say('chose'))",
         "ui_pc_login_window",
         {"dialog/top/btn_normal", "dialog/top/grid/mail"},
         "chose btn_normal; chose mail",
         true},
        {"UIManager.ShowAutoRepair('Repair', 'Wait', '127.0.0.1', false, true, say('done'), say('closed'))",
         "ui_auto_repair",
         {"dialog/btn_close"},
         "closed",
         false},
    };
    WindowClient client;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Open);
        // Rows with StaysOpen leave their window behind, and the first row still finds ui_loading
        // from the start-up. CloseAll runs no callbacks, so clearing them adds nothing to this
        // row's Heard.
        client.Run("UIManager.CloseAll()");
        client.Run(row.Open);
        // The ASSERT inside Tap leaves only Tap, so after a missing object the remaining taps and
        // checks of the row still run.
        for (const std::string& tap : row.Taps) client.Tap(row.Window + "/" + tap);
        EXPECT_EQ(client.Heard(), row.Heard);
        // Eval gives Lua values as text, hence the comparison with "true" and "false" instead of a
        // bool.
        EXPECT_EQ(client.Eval("UIManager.IsOpen('" + row.Window + "')"), row.StaysOpen ? "true" : "false");
        // Asked within the row, so that the trace names the script that raised the error.
        EXPECT_TRUE(client.TakeErrors().empty());
    }
}

// The tap on round 1 runs a callback that calls ask(2), which shows ui_alert again from within its
// own answer. Closing the window for the first answer must not take the second round away with it.
TEST(Windows, ACallbackMayOpenItsOwnWindowAgain) {
    WindowClient client;
    // `first` is assigned in each round, so after the first tap it holds the window of round 2.
    // The test `n < 2` ends the chain there.
    client.Run(R"(
        function ask(n)
            first = UIManager.ShowAlert("Siege", "Round " .. n, "On", "Off", false, function(ok)
                said[#said + 1] = "round " .. n
                if n < 2 then ask(n + 1) end
            end)
        end
        ask(1)
    )");
    client.Tap("ui_alert/dialog/btn_yes");
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_alert'), at(first, 'dialog/message', WidgetLabel).text"),
              "true, Round 2");
    // Drawn in the frame of the tap already, and as it will stay.
    const Picture atOnce = Picture::OfScreen();
    client.Step(3);
    EXPECT_EQ(atOnce.CountDifferences(Picture::OfScreen()), 0);
    client.Tap("ui_alert/dialog/btn_yes");
    // Heard() is asked here for the first time, so it holds both rounds. Round 2 opens nothing,
    // which is why the window is gone afterwards.
    EXPECT_EQ(client.Heard(), "round 1; round 2");
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_alert')"), "false");
}

// Close with true as its second argument runs the window's reaction to esc. An alert with both
// callbacks hears "answer false" and not "closed"; the close callback gets its turn only where the
// answer callback is nil.
TEST(Windows, EscCallsTheAnswerOrTheCloseCallbackAsEachWindowSays) {
    WindowClient client;
    // An empty Heard means that the window closes without calling back. The blank at the end of
    // "done " counts: the callback got one empty string, and joining the tag and "" with a space
    // leaves that space.
    const struct {
        std::string Open, Window, Heard;
    } cases[] = {
        {"UIManager.ShowAlert('a', 'b', 'y', 'n', true, say('answer'), say('closed'))", "ui_alert",
         "answer false"},
        {"UIManager.ShowAlert('a', 'b', 'y', 'n', true, nil, say('closed'))", "ui_alert", "closed"},
        {"UIManager.SetInform('a', 'b', 'y', 'n', say('answer'), say('closed'))", "ui_inform_window",
         "answer false"},
        {"UIManager.ShowUpdateAnnounce('a', 'b', 'Loading/AssetEN/backdrop.png', 'y', say('play'))",
         "ui_update_announce", ""},
        {"UIManager.ShowBanned('a', '{}', say('answer'), say('copy'))", "ui_account_banned", ""},
        {"UIManager.ShowAutoRepairRes('a', '{}', say('yes'), say('copy'))", "ui_auto_repair_res", "yes"},
        {"UIManager.ShowAutoRepair('a', 'b', 'u', true, false, say('done'), say('closed'))", "ui_auto_repair",
         "done "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Open);
        client.Run(row.Open);
        // Each row closes its own window, so this loop needs no CloseAll between rows.
        client.Run("UIManager.Close('" + row.Window + "', true)");
        EXPECT_EQ(client.Heard(), row.Heard);
        EXPECT_EQ(client.Eval("UIManager.IsOpen('" + row.Window + "')"), "false");
    }
    // Asked once after the loop, so the whole table together may make this native call only once.
    EXPECT_THAT(client.Native.TakeCalls("shutdownPingAction"), SizeIs(1));
    EXPECT_TRUE(client.TakeErrors().empty());
}

}  // namespace
}  // namespace qel::test
