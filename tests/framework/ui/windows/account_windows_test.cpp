/*
 * Shows the login, ban and PC login windows through the Lua calls of UIManager, then checks them
 * from Lua, from their C++ components and from what they leave in Preferences. Answers of the
 * platform are either set up for the native bridge beforehand or sent as messages through
 * Activity. A window that is shown again must not carry over rows, texts or timers, so several
 * tests repeat a call on the same client. Calls and records are compared as whole strings, so the
 * order of their JSON keys counts too.
 */
#include "engine/base/preferences.h"
#include "engine/host/activity.h"
#include "engine/widgets/layout/widget_grid.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_sprite.h"
#include "framework/ui/windows/account_windows.h"
#include "window_driver.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

GameFiles Languages() {
    return {{"config.json", R"({"support_langs": ["en_us", "ko_kr", "fi_fi"]})"}};
}

// Joins the active rows as "name:label" in child order. Hidden rows are left out because a window
// shown again keeps them in its grid.
std::string Rows(WindowClient& client) {
    return client.Eval(R"((function()
        local grid, names = at(window("ui_login_window"), "dialog/top/grid"), {}
        for i = 0, grid.ChildCount - 1 do
            local row = grid:GetChild(i)
            if row.SceneObject.IsActiveSelf then
                names[#names + 1] = row.SceneObject.Name .. ":" .. row:Find("button_label"):GetComponent(WidgetLabel).text
            end
        end
        return table.concat(names, " ")
    end)())");
}

// The colons in the expected text give the number of rows, so a label with a colon of its own
// would spoil the height. For three rows the background measures 220, three cell heights and the
// description label.
void ExpectRows(WindowClient& client, const std::string& rows) {
    client.Run("login = UIManager.SetLogin()");
    EXPECT_EQ(Rows(client), rows);
    const UILogin& login = client.Open<UILogin>("ui_login_window");
    EXPECT_FLOAT_EQ(
        float(login.BgWindow->GetHeight()),
        float(220 + login.UiGrid->cellHeight * std::ranges::count(rows, ':') + login.DescLabel->GetHeight()));
}

TEST(Login, ListsTheProvidersOfTheLanguageAndGrowsWithThem) {
    WindowClient client({.Files = Languages(), .Answers = {{"getLang", std::string("ko_kr")}}});
    ExpectRows(client, "google:Google ID line:Line ID fb:Facebook ID");
    // Shown again with fewer rows, it keeps its objects and hides the rest.
    client.Open<UILogin>("ui_login_window").AndroidLang2Keys = {{"ko_kr", "8", "", ""}};
    // The list was replaced on the open window, so this showing has to read it anew; of three rows
    // one is left.
    client.Run("UIManager.SetLogin()");
    EXPECT_EQ(Rows(client), "apple:Apple");

    client.Native.Answer("getLang", std::string("fi_fi"));
    client.Restart();
    ExpectRows(client, "google:Google ID fb:Facebook ID");
}

TEST(Login, OnAPcPlayGamesFollows) {
    WindowClient client({.Files = Languages(),
                         .Answers = {{"getLang", std::string("ko_kr")}, {"getSdkResult", std::string("1")}}});
    ExpectRows(client, "google:Google ID line:Line ID fb:Facebook ID gpg:Play Games ID");
}

TEST(Login, ARowStartsItsLoginAndTheRecordKeepsTheClicksOfAnOpeningClosedWithEsc) {
    WindowClient client({.Files = Languages(), .Answers = {{"getLang", std::string("en_us")}}});
    client.Run("UIManager.SetLogin()");
    client.Tap("ui_login_window/dialog/top/grid/google");
    client.Tap("ui_login_window/dialog/top/grid/fb");
    // A tap leaves the window open, so a second row can be tapped, and the call carries the row's
    // name as tpCode.
    EXPECT_THAT(client.Native.TakeCalls("callSdk"),
                ElementsAre(R"(callSdk("tpLoginNew", "{"tpCode":"google"}"))",
                            R"(callSdk("tpLoginNew", "{"tpCode":"fb"}"))"));
    client.Run("UIManager.Close('ui_login_window', true)");
    EXPECT_EQ(Preferences::GetString("__RECORD_LOGIN_INFO__"),
              R"({"playerID":0,"openTimes":1,"closeTimes":1,"clickedTps":"google|fb"})");

    // The next opening starts from the stored record; the close button keeps nothing of it.
    Preferences::SetInt("__player_id_key__", 42);
    Preferences::SetString("__RECORD_LOGIN_INFO__", R"({"openTimes": 4, "clickedTps": ""})");
    client.Run("UIManager.SetLogin()");
    client.Tap("ui_login_window/dialog/top/grid/google");
    client.Run("UIManager.Close('ui_login_window', true)");
    // openTimes goes from 4 to 5 and the missing closeTimes from 0 to 1. The stored record has a
    // clickedTps key, so the new click is joined to it after a bar.
    EXPECT_EQ(Preferences::GetString("__RECORD_LOGIN_INFO__"),
              R"({"playerID":42,"openTimes":5,"closeTimes":1,"clickedTps":"|google"})");

    // A damaged record starts again from nothing.
    Preferences::SetString("__RECORD_LOGIN_INFO__", "{\"openTimes\": ");
    client.Run("UIManager.SetLogin() UIManager.Close('ui_login_window', true)");
    // The player id is read from its own key, so 42 outlives the damaged record while the counts
    // start over.
    EXPECT_EQ(Preferences::GetString("__RECORD_LOGIN_INFO__"),
              R"({"playerID":42,"openTimes":1,"closeTimes":1,"clickedTps":""})");

    // A record without clicks has no empty one to keep.
    Preferences::SetString("__RECORD_LOGIN_INFO__", R"({"closeTimes": 2})");
    client.Run("UIManager.SetLogin()");
    client.Tap("ui_login_window/dialog/top/grid/google");
    client.Run("UIManager.Close('ui_login_window', true)");
    // closeTimes goes on from 2 to 3, the missing openTimes starts at 1, and no bar comes before
    // the first click.
    EXPECT_EQ(Preferences::GetString("__RECORD_LOGIN_INFO__"),
              R"({"playerID":42,"openTimes":1,"closeTimes":3,"clickedTps":"google"})");
    EXPECT_TRUE(client.TakeErrors().empty());
}

TEST(Login, ALoginAnswerIsKeptForLuaUnloggedAndClosesTheWindowOnce) {
    WindowClient client;
    client.Run("QelSDK.Instance:AddSdkCallBack(say('answer')) UIManager.SetLogin()");
    // Neither broken JSON nor another opCode counts as a login, so the window has to stay open for
    // the real answer.
    for (const char* answer : {"{not json", R"({"opCode": 7})"}) Activity::SendMessage("BeCallFunc", answer);
    client.Step();
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_login_window')"), "true");
    // Empties the log, so that the search for the token below covers the lines written for the
    // login answer.
    client.TakeLog();
    const std::string login = R"({"opCode": 1, "token": "s3cr3t-t0ken"})";
    Activity::SendMessage("BeCallFunc", login);
    client.Step();
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_login_window')"), "false");
    EXPECT_EQ(Preferences::GetString("__sdk_login_info__"), login);
    for (const std::string& line : client.TakeLog()) EXPECT_THAT(line, Not(HasSubstr("s3cr3t")));

    // Once the window is gone, an answer changes nothing.
    Preferences::DeleteKey("__sdk_login_info__");
    // The key was deleted just before, so its return would show that an answer still reached the
    // closed window.
    Activity::SendMessage("BeCallFunc", login);
    client.Step();
    EXPECT_FALSE(Preferences::HasKey("__sdk_login_info__"));
    client.Heard();

    // The close button tells Lua that the player dismissed it, through the same answers.
    client.Run("UIManager.SetLogin()");
    client.Tap("ui_login_window/dialog/top/btn_close");
    EXPECT_EQ(client.Heard(), R"(answer {"opCode":100003})");
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_login_window')"), "false");
    client.TakeErrors();  // The answer that is no JSON.
}

TEST(Banned, CountsDownOnceAlsoWhenShownAgain) {
    WindowClient client;
    client.Run(R"(
        banned = UIManager.ShowBanned("Banned", [[{"ban_until_time": 0, "ban_time": 90, "ban_until": "Free in {1}{0}",
            "player_name": "Name", "player_name_v": "Ada", "yes_text": "Appeal"}]], nil, nil)
        function label(path) return at(banned, "dialog/" .. path, WidgetLabel) end
        left = label("message3")
    )");
    EXPECT_EQ(client.Eval("left.text, label('player_name_v').text, "
                          "at(banned, 'dialog/btn_yes', WidgetButton):GetLabel().text"),
              "Free in 00:01:30, Ada, Appeal");
    client.Step(int(1 / TestClient::FrameTime));
    EXPECT_EQ(client.Eval("left.text"), "Free in 00:01:29");

    client.Run(R"(UIManager.ShowBanned("Banned", '{"ban_time": 3, "ban_until": "{1}"}', nil, nil))");
    client.Step(int(1 / TestClient::FrameTime));
    // One second takes 3 to 2. Had the countdown of the first showing run on, two of them would be
    // taking seconds off.
    EXPECT_EQ(client.Eval("left.text"), "00:00:02");
    EXPECT_EQ(client.Open<UIAccountBanned>("ui_account_banned").BannedTime(), 2);
    // The extra frame makes up for the fraction that int cuts off, so the last two seconds are
    // surely over.
    client.Step(int(2 / TestClient::FrameTime) + 1);
    EXPECT_EQ(client.Eval("left.text"), "");

    client.Run(
        R"(UIManager.ShowBanned("Banned", '{"ban_until_time": 1e12, "ban_forever": "For ever"}', nil, nil))");
    EXPECT_EQ(client.Eval("left.text"), "For ever");
    client.Run(R"(UIManager.ShowBanned("Banned", '{"message": "half', nil, nil))");
    // Half a JSON text empties both labels instead of leaving "For ever" from the showing before;
    // the comma just joins the two results.
    EXPECT_EQ(client.Eval("label('message').text, left.text"), ", ");
    // 93784 = 86400 + 7200 + 180 + 4, one day and 02:03:04. Below a day, as with 36000, the day
    // part is left out.
    EXPECT_EQ(UIAccountBanned::SecondsToTimeString(93784), "1d:02:03:04");
    EXPECT_EQ(UIAccountBanned::SecondsToTimeString(59), "00:00:59");
    EXPECT_EQ(UIAccountBanned::SecondsToTimeString(36000), "10:00:00");
}

TEST(PcLogin, ItsRowsComeFromTheConfigurationAndASecondCallReplacesThem) {
    WindowClient client;
    // Gives the row names and what remains of the background's height after 200 and one cell per
    // row: 0 when it fits. Hidden children count too, so old rows have to be gone, not switched
    // off.
    const auto rowsAndHeight = [&] {
        return client.Eval(R"((function()
            local window, names = window("ui_pc_login_window"), {}
            local grid = at(window, "dialog/top/grid", WidgetGrid)
            for i = 0, grid.Transform.ChildCount - 1 do names[#names + 1] = grid.Transform:GetChild(i).SceneObject.Name end
            return table.concat(names, " "), at(window, "dialog/top/bg", WidgetSprite).height - 200 - grid.cellHeight * #names
        end)())");
    };
    client.Run(R"(UIManager.SetPcLogin("Guest", '{"mail": {"icon": "line", "name": "Mail"}, )"
               R"("phone": {"icon": "apple", "name": "Phone"}, "key": {"name": "Key"}}', say("chose")))");
    client.Step();
    // Rows keep the order of the JSON, not that of the alphabet, and an entry without an icon gets
    // its row as well.
    EXPECT_EQ(rowsAndHeight(), "mail phone key, 0");
    client.Run(
        R"(UIManager.SetPcLogin("Guest", '{"mail": {"icon": "line", "name": "Mail"}}', say("chose")))");
    client.Step();
    EXPECT_EQ(rowsAndHeight(), "mail, 0");
    client.Run(R"(UIManager.SetPcLogin("Guest", '[', say("chose")))");
    client.Step();
    // A broken configuration takes the old rows away too, and the background shrinks to its bare
    // 200.
    EXPECT_EQ(rowsAndHeight(), ", 0");
}

}  // namespace
}  // namespace qel::test
