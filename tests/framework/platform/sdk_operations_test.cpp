/*
 * Checks what each operation offered to Lua asks of the platform and what it returns. The first
 * test walks the table below, comparing the recorded native calls and the Lua result with each
 * row, then replays those calls on a DesktopActivity. The other tests make that desktop activity
 * the current one and look at its own behaviour: refusals arrive as answers with status 0, and
 * files stay within their storage. Answers are delivered when the client steps, so they are read
 * after that.
 */
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/host/desktop_activity.h"
#include "framework/platform/qel_sdk.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

/// A call from Lua | what the activity gets, with ' for " | the result. The letters a to i hold their names.
constexpr std::string_view Operations = R"table(
S:Login(1) | fbLogin()
S:Login(3) | login()
S:Login(10) | callSdk('gpgLogin', '')
S:Login('fb') | fbLogin()
S:Login('google') | googleLogin()
S:Login('line') | lineLogin()
S:Login('twitter') | twitterLogin()
S:Login('vk') | vkLogin()
S:Login('amazon') | amazonLogin()
S:Login('apple') | login()
S:Login('GPG') | login()
S:Login('1') | login()
S:TpLoginNew('f"b') | callSdk('tpLoginNew', '{'tpCode':'f\'b'}')
S:TpBind(a) | tpBind('a')
S:TpUnbind(a) | tpUnbind('a')
S:GetBindTpType() | getBindTpType()
S:DoBeforeSwitch(a) | getTpUserGameInfo('a')
S:DoBeforeSwitch(a, b), S:AfterAutoLogin(a, b, c), S:GetServerAppVersion(), S:BindUserEmail(a, b) | | nil, nil, nil
S:UnbindUserEmail(a), S:QueryUserEmail(a), S:LogNotificationEvent(1, 2), S:GetLocalImagePath() | | nil, nil, nil
S:AfterAutoLogin() | afterAutoLogin()
S:SetPlayerInfo(a, b, c) | setPlayerInfo('a', 'b', 'c')
S:GetInviterInfo() | getInviterInfo()
S:UpdateAppBySDK() | updateAppBySDK()
S:ChangeTopBar(1) | changeTopBar(1)
S:ShareTextToOtherApp(a, b) | shareTextToOtherApp('a', 'b')
S:FbShare(true, a, b, c, d, e, f, g, h, i) | fbShare(true, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i')
S:TwitterShare(a, b, c, d, e, f) | twitterShare('a', 'b', 'c', 'd', 'e', 'f')
S:VKShare(a, b, c, d, e) | vkShare('c', 'a', 'b', 'd', 'e')
S:INSShare(a, b) | insShare('a', 'b')
S:ShowDroviaLikesWindow(a, b) | showDroviaLikesWindow('a', 'b')
S:OpenHelperActivity(7) | openHelperActivity(7)
S:OpenHelperActivityWithTitle(a) | openHelperActivityWithTitle('a')
S:OpenForum(a, b) | openForum('a', 'b')
S:InitChatSystem(1, 2, 3, a) | initChatSystem(1, 2, 3, 'a')
S:ShowOrHideChatView(false) | showOrHideChatView(false)
S:InitGMChatSystem(1, 2, 3, a) | initGMChatSystem(1, 2, 3, 'a')
S:ShowGMChatView(a) | showGMChatView('a')
S:ShowGMChatView(a, b) | showGMChatView('a', 'b')
S:HideGMChatView() | hideGMChatView()
S:GetPingRes(a, true) | getPingRes('a', true)
S:CancelPing() | shutdownPingAction()
S:UpLoadGameLogFile(a, b) | upLoadGameLogFile('a', 'b')
S:ReportMessage(a) | reportMessage('a')
S:ReportMessageWithPingAddress(a, b, c) | reportMessageWithPingAddress('a', 'b', 'c')
S:ReportMessageToBackupPlatform(a, b) | reportMessageToBackupPlatform('a', 'b')
S:Tracking(a, b) | tracking('a', 'b')
S:FbTracking(a, 0.99, b) | fbTracking('a', 0.99, 'b')
S:AfTracking(a, b) | afTracking('a', 'b')
S:TrackStart(7) | trackStart(7)
S:LogEvent(a) | logEvent('a')
S:LogProtoEvent(a) | callSdk('logProtoEvent', 'a')
S:LogGameLoginEvent(a, -3, b) | logGameLoginEvent('a', -3, 'b')
S:InitAPMContext() | initContext()
S:MarkSceneLoad(a) | markSceneLoad('a')
S:MarkSceneFin() | markSceneFin()
S:SetAPMPlayerInfo(a) | setAPMPlayerInfo('a')
S:AddPlayerState(1700000000000, a) | addPlayerState(1700000000000L, 'a')
S:GetPrivacyState() | callSdk('getPrivacyState', '')
S:UpdatePrivacyState(1, -2) | callSdk('updatePrivacyState', '{'performanceCookieState':'1','marketingCookieState':'-2'}')
S:GetDeviceID() | getDeviceID() | Id
S:GetLang() | getLang() | en_us
QelSDK.GetDeviceLang() | getLang() | en_us
S:AndroidOSVersion() | androidOSVersion() | 33
QelSDK.GetAndroidOSVersion() | androidOSVersion() | 33
S:GetDeviceType() | getDeviceType() | Phone
S:IsAndroidPad() | isPad() | true
S:GetDiskFreeSize() | getDiskFreeSize() | 5000000000
#(S:GetGPUInfo() .. S:GetCPUInfo() .. S:GetMemoryInfo()) | | 0
S:ReadSdcardFile(a) | readSdcardFile('a') | text
QelSDK.ReadSDCardFile(a) | readSdcardFile('a') | text
S:WriteSdcardFile(a, b) | writeSdcardFile('a', 'b') | true
QelSDK.WriteSDCardFile(a, b) | writeSdcardFile('a', 'b') | true
S:DeleteSdcardFile(a) | deleteSdcardFile('a') | false
S:DeleteSDCardFile(a) | deleteSdcardFile('a') | false
S:CheckPermission(1, a) | checkPermission(1, 'a')
S:RequestPermission(1, a) | requestPermission(1, 'a')
S:IsNotificationEnabled() | isNotificationEnabled() | false
S:IsNotificationEnabledOSX(), S:SetNotification(a, b), S:SetNotification(a, b, true) | | nil, nil
S:JumpToAppSettings() | jumpToAppSettings()
S:ClearAllNotify() | clearAllNotify()
S:SetServerNotification(true) | setServerNotification(true)
S:PopLocalIntentMsg() | popLocalIntentMsg() | tapped
S:PickupGallery() | pickupGallery()
S:GetImageFromAlbum() | getImageFromAlbum()
S:GetImageFromAlbumToPhotoWall() | getImageFromAlbumToPhotoWall()
S:TakePhoto() | takePhoto()
S:DownloadImageToAlbum(a) | downloadImageToAlbum('a')
S:GetScreenShotBytes(0.5) | getScreenShotBytes(0.5f)
S:SetTargetFrameRate(60) | setTargetFrameRate(60)
S:SetQualityLevelAndResolution(2, 720) | setQualityLevelAndResolution(2, 720)
S:GetAppMaxWidth(), S:GetAppMaxHeight(), unpack(S:GetScreenMaxSize()) | | 1920, 1080, 1920, 1080
S:GetCurrentScreenIndex(), S:CloseAndRestart(), S:CallLanucherToForeground() | | nil, nil
S:StartSingleVibrator(40, 255) | startSingleVibrator(40L, 255)
S:StartLoopVibrator({10, 20}, {1, 2}, -1) | startLoopVibrator([10L, 20L], [1, 2], -1)
S:CancelLoopVibrator() | cancelLoopVibrator()
S:OpenOrCloseVibrator(1) | openORCloseVibrator(1)
S:IsAvailableIOS14(), S:IsATTStatusAuthorized(), S:IsATTSystemDisabled() | | false, false, false
Device.Vibrate() | vibrate()
Device.StartActivityIndicator() | startActivityIndicator()
Device.StopActivityIndicator() | stopActivityIndicator()
S:QuitGame() | quitGame())table";

TEST(SdkOperations, ReachTheActivityFromLuaAndTheDesktopAcceptsThemAll) {
    using namespace std::string_literals;
    // These are the answers of the recorded activity; a method without one yields a default, such
    // as false for deleteSdcardFile. The language is given in capitals to show that the result is
    // lowered to en_us, and the disk size needs 64 bits because 5000000000 does not fit in 32.
    TestClient client({.Answers = {{"getDeviceID", "Id"s},
                                   {"getLang", "EN_US"s},
                                   {"androidOSVersion", 33},
                                   {"getDeviceType", "Phone"s},
                                   {"isPad", true},
                                   {"getDiskFreeSize", int64_t{5'000'000'000}},
                                   {"readSdcardFile", "text"s},
                                   {"writeSdcardFile", true},
                                   {"popLocalIntentMsg", "tapped"s}}});
    // Defines the globals a to i as their own letters, so S:VKShare(a, b, c, d, e) shows by 'c',
    // 'a', 'b' which argument went where.
    client.Run("S = QelSDK.Instance; for letter in ('abcdefghi'):gmatch('.') do _G[letter] = letter end");
    // Start-up makes native calls of its own. Waiting for its end and throwing those records away
    // keeps them out of the first row.
    client.StepUntil("QelUtils.CrashReportInited");
    client.Native.TakeRecords();
    DesktopActivity desktop({});
    // Trimming removes the line break that opens the raw string, which would otherwise give an
    // empty first row.
    for (const std::string_view row : Text::Split(Text::Trim(Operations), "\n")) {
        // A row without a result has two cells, and resizing adds an empty third one, which
        // matches a call that returns nothing. An empty middle cell demands that no native call is
        // made. Because the bar separates cells, no expression in the table may contain one.
        auto cells = Text::Split(row, "|");
        cells.resize(3);
        // Evaluating the cell makes the native calls, so it has to come before the records are
        // taken.
        EXPECT_EQ(client.Eval(std::string(cells[0])), Text::Trim(cells[2])) << row;
        std::string calls;
        for (const auto& record : client.Native.TakeRecords()) {
            // Records print double quotes, which become single ones to match the table; an escaped
            // quote inside JSON thus reads \'. Several calls would be joined without a separator,
            // so a second, unexpected call makes the comparison fail.
            calls += Text::Replace(record.ToString(), "\"", "'");
            // The desktop gets the same method name and values as were recorded, so an operation
            // it does not know, or whose argument types differ, shows up here with its row.
            EXPECT_NO_THROW(desktop.Call(record.Method, record.Values)) << row;
        }
        EXPECT_EQ(calls, Text::Trim(cells[1])) << row;
    }
}

/// The client on the desktop's own activity.
struct DesktopSdk : Test {
    // Declared before Client so that it is destroyed after it: the current activity is a plain
    // pointer to this member.
    DesktopActivity Desktop{{}};
    TestClient Client;

    DesktopSdk() {
        // The desktop takes over once start-up is finished, so the calls of start-up do not reach
        // it.
        Client.StepUntil("QelUtils.CrashReportInited");
        Activity::SetCurrent(&Desktop);
        Client.Run(
            "S = QelSDK.Instance; answers = {}; S:AddSdkCallBack(function(a) answers[#answers + 1] = a end)");
        // Drops the lines of start-up, as the tests judge the whole log that follows.
        Client.TakeLog();
    }
};

TEST_F(DesktopSdk, RefusesWhatItCannotDoAndLogsNoArguments) {
    std::vector<std::string> coded;
    const auto note = [&](const std::string& answer) { coded.push_back(answer); };
    // The two operations with a code answer to their own listener and not to the general one,
    // which is why answers below holds 2 entries and not 4.
    QelSDK::Instance()->GetPingRes2(20, "secret", true, note);
    QelSDK::Instance()->UpLoadGameLogFile2(21, "secret", "secret", note);
    // Each argument carries the same word, so one search of the log shows whether an argument
    // slipped in. Tracking gets no answer at all; its refusal is seen by the method name in the
    // log.
    Client.Run("S:TpLoginNew('secret'); S:DownloadImageToAlbum('secret'); S:Tracking('secret', 'secret')");
    Client.Step();
    EXPECT_THAT(coded, ElementsAre(StartsWith(R"({"opCode":20,"status":0,)"),
                                   StartsWith(R"({"opCode":21,"status":0,)")));
    // A refused login answers with code 0 and names its method, while a refused album download
    // uses code 103, the code that a finished export also sends, there with status 1.
    EXPECT_THAT(Client.Eval("answers[1]"), StartsWith(R"({"opCode":0,"status":0,"method":"tpLoginNew")"));
    EXPECT_THAT(Client.Eval("#answers, answers[2]"), StartsWith(R"(2, {"opCode":103,"status":0,)"));
    EXPECT_THAT(Client.TakeLog(), AllOf(Contains(HasSubstr("'tracking'")), Each(Not(HasSubstr("secret")))));
    EXPECT_EQ(Client.Eval("S:GetScreenShot()"), "nil");
}

TEST_F(DesktopSdk, KeepsExternalFilesInsideTheirStorage) {
    // The folder a does not exist yet, so writing has to create it. The leading space and the
    // final line break must come back unchanged.
    EXPECT_EQ(Client.Eval(R"(S:WriteSdcardFile("a/b", " text\n"), S:ReadSdcardFile("a/b"))"),
              "true,  text\n");
    // The second deletion answers false because the file is already gone.
    EXPECT_EQ(Client.Eval("S:DeleteSdcardFile('a/b'), S:DeleteSdcardFile('a/b')"), "true, false");
    // Puts a file in the data directory, then tries names that climb out of the external storage.
    // Writing and deleting answer false and reading gives empty text; none of them raises an
    // error.
    Client.Run("FileUtils.WriteFile('save', 'mine')");
    EXPECT_EQ(
        Client.Eval(
            "S:WriteSdcardFile('../save', ''), S:DeleteSdcardFile('../save'), S:ReadSdcardFile('../save')"),
        "false, false, ");
    EXPECT_EQ(Client.Eval("S:GetDiskFreeSize() > 0"), "true");
}

}  // namespace
}  // namespace qel::test
