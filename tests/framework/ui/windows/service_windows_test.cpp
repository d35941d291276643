/*
 * Checks the repair, support chat and chat input components, above all their traffic with the
 * native bridge: which calls go out, which answers come back as messages and what Lua hears of
 * them. A repair window gives its callback one answer, either the platform's or an empty one if it
 * is closed first. The chat sets its native view up once and afterwards just shows it. One test
 * works without client and bridge and calls the windows' methods directly.
 */
#include "engine/gfx/camera.h"
#include "engine/host/activity.h"
#include "engine/host/screen.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_tools.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_core.h"
#include "framework/platform/qel_sdk.h"
#include "framework/ui/windows/service_windows.h"
#include "framework/ui/windows/ui_manager.h"
#include "window_driver.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

// Repair answers come in through BeCallFunc2, not the BeCallFunc of the login, and a step passes
// before the test looks at the result.
void Answer(WindowClient& client, const std::string& json) {
    Activity::SendMessage("BeCallFunc2", json);
    client.Step();
}

TEST(AutoRepair, HandsOnThePingOrTheUploadAndDropsAnswersAfterItClosed) {
    WindowClient client;
    client.Run(
        "UIManager.ShowAutoRepair('Repair', 'Testing the roads', '127.0.0.1', true, false, say('done'))");
    // Of the two flags the first goes on to the native ping and the second decides on the close
    // button.
    EXPECT_THAT(client.Native.TakeCalls("getPingRes2"), ElementsAre(R"(getPingRes2("127.0.0.1", true))"));
    EXPECT_EQ(client.Eval("at(window('ui_auto_repair'), 'dialog/btn_close').SceneObject.IsActiveSelf"),
              "false");
    Answer(client, R"({"opCode": 20, "ping": 12})");
    EXPECT_EQ(client.Heard(), R"(done {"opCode": 20, "ping": 12})");
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_auto_repair')"), "false");

    // The second form uploads the log once the ping is done, and Lua hears of the upload.
    client.Run(
        "UIManager.ShowAutoRepair('Repair', 'Wait', 'u', false, 'p7', 'Logs/game.log', true, say('done'))");
    Answer(client, R"({"opCode": 20})");
    EXPECT_THAT(client.Native.TakeCalls("upLoadGameLogFile2"),
                ElementsAre(R"(upLoadGameLogFile2("p7", "Logs/game.log"))"));
    // The ping answer with opCode 20 just starts the upload here; the callback waits for opCode
    // 21.
    EXPECT_EQ(client.Heard(), "");
    Answer(client, R"({"opCode": 21, "uploaded": true})");
    EXPECT_EQ(client.Heard(), R"(done {"opCode": 21, "uploaded": true})");

    // An answer that is no JSON reaches no window, and the window waits on.
    client.Run("UIManager.ShowAutoRepair('Repair', 'Wait', 'u', false, true, say('done'))");
    Answer(client, "{\"opCode\": 20, ");
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_auto_repair')"), "true");
    client.TakeErrors();
    Answer(client, R"({"opCode": 20})");
    EXPECT_EQ(client.Heard(), R"(done {"opCode": 20})");

    // Closed with esc first: the empty answer, the ping cancelled, and the late answer goes nowhere.
    client.Run("UIManager.ShowAutoRepair('Repair', 'Wait', 'u', false, true, say('done'), say('closed'))");
    client.Run("UIManager.Close('ui_auto_repair', true)");
    // No earlier check took these calls, so a single one means that the windows closed by an
    // answer cancelled no ping.
    EXPECT_THAT(client.Native.TakeCalls("shutdownPingAction"), SizeIs(1));
    Answer(client, R"({"opCode": 20})");
    // Esc gives the empty answer and leaves the closed callback alone; the late opCode 20 adds
    // nothing.
    EXPECT_EQ(client.Heard(), "done ");
}

TEST(AutoRepairResult, ShowsTheDetailsAndMirrorsItsButtonsRightToLeft) {
    WindowClient client;
    const std::string info =
        R"({"player_name_v": "Ada", "castle_level_v": "12", "yes_text": "Fine", "no_text": "Again"})";
    client.Run("result = UIManager.ShowAutoRepairRes('Mended', '" + info + "', nil, nil, nil)");
    client.Run(R"(
        function label(path) return at(result, "dialog/" .. path, WidgetLabel).text end
        yes, no = at(result, "dialog/btn_yes"), at(result, "dialog/btn_no"))");
    EXPECT_EQ(client.Eval("label('player_name_v'), label('castle_level_v'), label('kingdom_id')"),
              "Ada, 12, ");
    EXPECT_EQ(client.Eval("no.SceneObject.IsActiveSelf, no:GetComponent(WidgetButton):GetLabel().text"),
              "true, Again");
    EXPECT_EQ(client.Eval("yes:GetLocalPosition()"), "-225, -470, 0");
    // The flag is static and would turn the windows of later tests around, so it is put back
    // below. The yes button moves from -225 to 225 and the no button takes its place.
    QelCore::IsArabic = true;
    client.Run("UIManager.ShowAutoRepairRes('Mended', '" + info + "', nil, nil, nil)");
    EXPECT_EQ(client.Eval("yes:GetLocalPosition()"), "225, -470, 0");
    EXPECT_EQ(client.Eval("no:GetLocalPosition()"), "-225, -470, 0");
    QelCore::IsArabic = false;
    client.Run("UIManager.ShowAutoRepairRes('Mended', 'no json', nil, nil)");
    // Text that is no JSON clears the name left from the showing before.
    EXPECT_EQ(client.Eval("label('player_name_v')"), "");
}

TEST(GmChat, SetsTheNativeViewUpOnceBelowItsBar) {
    Screen::SetResolution(1440, 3200, false);
    WindowClient client;
    client.Run("UIManager.SetGmChat('(e:1001)', 'p7', 'Ada', '7')");
    // The bar takes 152 pixels, which leaves 3200 - 152 = 3048 for the native view.
    EXPECT_THAT(client.Native.TakeCalls("initGMChatSystem"),
                ElementsAre(R"(initGMChatSystem(1440, 3048, 152, "1"))"));
    EXPECT_THAT(client.Native.TakeCalls("setPlayerInfo"), ElementsAre(R"(setPlayerInfo("p7", "Ada", "7"))"));
    // The code goes out twice, as given and without its brackets. The raw string needs the
    // delimiter x because a bracket followed by a quote occurs inside it.
    EXPECT_THAT(client.Native.TakeCalls("showGMChatView"),
                ElementsAre(HasSubstr(R"x("(e:1001)", "e:1001")x")));
    EXPECT_EQ(client.Eval("at(window('ui_chat_sdk_window'), 'top/title', WidgetLabel).text"), "GM");

    // On this screen, taller than the layout's, the bar still covers the top 152 pixels that the view leaves.
    client.Step();
    const Camera* camera = WidgetTools::FindCamera(*UIManager::LoadingUIRoot());
    const auto bar = SceneObject::Find("ui_chat_sdk_window/top")->GetComponent<Widget>()->WorldCorners();
    // Screen y grows upwards: the bar's upper corner is at 3200 and its lower one at 3048, where
    // the native view begins.
    EXPECT_NEAR(camera->WorldToScreenPoint(bar[1]).y, 3200, 1);
    EXPECT_NEAR(camera->WorldToScreenPoint(bar[0]).y, 3200 - 152, 1);

    client.Tap("ui_chat_sdk_window/top/btn_close");
    EXPECT_THAT(client.Native.TakeCalls("hideGMChatView"), SizeIs(1));
    client.Restart();
    client.Run("UIManager.SetGmChat('Busy')");
    // That the view was set up is remembered outside the window and survives the restart, so a
    // second setup must not go out.
    EXPECT_THAT(client.Native.TakeCalls("initGMChatSystem"), IsEmpty());
    EXPECT_THAT(client.Native.TakeCalls("showGMChatView"), ElementsAre(HasSubstr(R"("Busy")")));
    EXPECT_EQ(client.Eval("at(window('ui_chat_sdk_window'), 'top/title', WidgetLabel).text"), "Support");
}

// Without a native bridge, as before the start scene woke, the windows still open, answer and close.
TEST(ServiceWindows, NeedNoNativeBridge) {
    // Stops the test at once if a bridge is there, since the checks below would then prove
    // nothing.
    ASSERT_EQ(QelSDK::Instance(), nullptr);
    std::vector<std::string> heard;
    const auto say = [&](std::string tag) {
        return [&heard, tag](const std::string& text) { heard.push_back(tag + " " + text); };
    };
    const auto closed = [&] { heard.push_back("closed"); };

    auto& repair = SceneObject::Create("ui_auto_repair").AddComponent<UIAutoRepair>();
    repair.Init("Repair", "Wait", "127.0.0.1", false, true, say("done"), closed);
    repair.OnClose();
    repair.OnClickClose();
    auto& upload = SceneObject::Create("ui_auto_repair").AddComponent<UIAutoRepair>();
    upload.Init("Repair", "Wait", "u", false, "p7", "Logs/game.log", true, say("done"), closed);
    upload.OnRepairFinish("{}");
    // In order: the empty answer, the closed callback, and the answer of the upload form, which
    // comes without a closed of its own.
    EXPECT_THAT(heard, ElementsAre("done ", "closed", "done {}"));

    auto& chat = SceneObject::Create("ui_chat_sdk_window").AddComponent<UISdkChat>();
    chat.Init("Busy");
    chat.Init("(e:1001)", "p7", "Ada", "7");
    chat.OnClickClose();
    // No view was set up without a bridge; a flag set here would keep a later chat from doing it.
    EXPECT_FALSE(UISdkChat::Inited);
}

TEST(ChatInput, StaysSelectedUntilLuaDeselectsIt) {
    WindowClient client;
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        local label = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), "", 1)
        label.SceneObject.Name = "chat"
        chat = label.SceneObject:AddComponent(ChatInput)
        other = WidgetTools.AddSprite(ui.SceneObject, nil, "", 1).SceneObject
        WidgetCamera.selectedObject = chat.SceneObject
    )");
    client.Step();
    EXPECT_EQ(client.Eval("chat.isSelected"), "true");
    client.Run("WidgetCamera.selectedObject = other");
    client.Step();
    // The camera's selection was handed to the other object, yet the chat is still selected a step
    // later. Deselect below takes effect without waiting for a frame.
    EXPECT_EQ(client.Eval("chat.isSelected"), "true");
    client.Run("chat:Deselect()");
    EXPECT_EQ(client.Eval("chat.isSelected"), "false");
}

}  // namespace
}  // namespace qel::test
