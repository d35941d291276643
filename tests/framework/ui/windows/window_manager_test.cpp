/*
 * Checks how UIManager keeps, places, scales and removes its windows, partly through Lua and
 * partly by looking at the scene objects in C++. Every test starts its own client, whose files and
 * native answers can be set beforehand to bring about a broken window or the desktop layout.
 * Several checks depend on the frame in which they are made, so the Step calls between them are
 * part of what is tested.
 */
#include "engine/gfx/camera.h"
#include "engine/host/screen.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_tools.h"
#include "engine/world/scene_object.h"
#include "framework/ui/windows/ui_manager.h"
#include "window_driver.h"

#include <gmock/gmock.h>

#include <cmath>

namespace qel::test {
namespace {

using namespace testing;

TEST(WindowManager, KeepsOneWindowANameAndClosesWithOrWithoutItsReaction) {
    WindowClient client;
    client.Run(R"(
        alert = UIManager.ShowAlert("Siege", "The gate holds.", "Yes", "No", true, say("answer"), say("closed"))
        again = UIManager.ShowAlert("Siege", "The gate fell.", "Yes", "No", false, say("second"))
    )");
    // The second ShowAlert gives back the window that is already open, now with the new text.
    EXPECT_EQ(
        client.Eval(
            "alert == again, at(alert, 'dialog/message', WidgetLabel).text, UIManager.IsOpen('ui_alert')"),
        "true, The gate fell., true");
    client.Run("UIManager.Close('ui_alert', true)");
    // The Lua variable still refers to the window, so IsAlive shows that the object itself is gone
    // and not just struck from the list of open ones.
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_alert'), Object.IsAlive(alert)"), "false, false");
    // The callbacks were replaced along with the text: only the second call's answer is heard, and
    // neither "answer" nor "closed" from the first.
    EXPECT_EQ(client.Heard(), "second false");

    // Without esc, and when all close, no reaction runs.
    client.Run(R"(
        UIManager.ShowAlert("Siege", "Again", "Yes", "No", true, say("answer"), say("closed"))
        UIManager.Close("ui_alert")
        UIManager.ShowAlert("Siege", "Again", "Yes", "No", true, say("answer"), say("closed"))
        UIManager.ShowTip("Arrows")
        UIManager.CloseAll()
    )");
    EXPECT_EQ(client.Heard(), "");
    // ui_loading was open since the start-up, so CloseAll takes that one too.
    EXPECT_EQ(client.Eval(
                  "UIManager.IsOpen('ui_alert'), UIManager.IsOpen('ui_tip'), UIManager.IsOpen('ui_loading')"),
              "false, false, false");

    // A window destroyed by other means opens anew.
    client.Run(R"(
        first = UIManager.ShowTip("Arrows")
        Object.DestroyNow(first.SceneObject)
    )");
    // Nobody called Close here, so IsOpen has to notice that the object no longer exists.
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_tip')"), "false");
    EXPECT_EQ(client.Eval("UIManager.ShowTip('Oil') ~= first, UIManager.IsOpen('ui_tip')"), "true, true");

    // The start-up windows open from scripts as well: the splash answers at once, the notice 90 frames on.
    client.Run("UIManager.ShowSplash(say('splash')) UIManager.ShowKoInform(say('notice'))");
    EXPECT_EQ(client.Heard(), "splash");
    // The callback comes a frame before the window goes: after 91 steps "notice" is heard while
    // ui_ko_inform is still open, and one more step removes it.
    client.Step(91);
    EXPECT_EQ(client.Heard(), "notice");
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_splash'), UIManager.IsOpen('ui_ko_inform')"), "false, true");
    client.Step();
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_ko_inform')"), "false");
    EXPECT_TRUE(client.TakeErrors().empty());
}

TEST(WindowManager, PlacesWindowsUnderTheLoadingRootAndMakesTheDrawCallShadersOnce) {
    WindowClient client;
    SceneObject* shaders = UIManager::DrawCallConfig();
    ASSERT_TRUE(shaders);
    client.Run("UIManager.ShowTip('Arrows')");
    // Opening a window while the shader object exists must keep that same object.
    EXPECT_EQ(UIManager::DrawCallConfig(), shaders);
    // With the object destroyed, opening the next windows has to make a new one.
    DestroyNow(shaders);
    client.Run("tip = UIManager.ShowTip('Oil') UIManager.ShowAlert('a', 'b', 'c', 'd', false, nil)");
    EXPECT_TRUE(UIManager::DrawCallConfig());
    EXPECT_NE(UIManager::DrawCallConfig(), shaders);
    // A Lua call at the end of a list yields all its results, so the name is followed by x, y and
    // z.
    EXPECT_EQ(client.Eval("tip.Transform.Parent.SceneObject.Name, tip.Transform:GetLocalPosition()"),
              "LoadingUIRoot, 0, 0, -5000");
    EXPECT_EQ(client.Eval("tip.Transform:GetLocalScale()"), "1, 1, 1");
}

TEST(WindowManager, AnObjectWithoutItsWindowIsTakenAwayAndGivesNil) {
    // This ui_tip has a panel but no window component, so ShowTip finds its object and yet has no
    // window to return.
    WindowClient client(
        {.Files = {{"assets/Loading/Asset/ui_tip.object", R"({"Components": [{"Class": "WidgetPanel"}]})"}}});
    EXPECT_EQ(client.Eval("UIManager.ShowTip('Arrows'), UIManager.IsOpen('ui_tip')"), "nil, false");
    // The nil result is checked at once, but the object's removal is given a frame.
    client.Step();
    EXPECT_EQ(SceneObject::Find("ui_tip"), nullptr);
}

TEST(WindowManager, TheLandscapeDesktopScalesEveryWindowAndHasItsOwnLoadingLayout) {
    // This answer from the native side is what makes IsPcHorizontal true below.
    WindowClient client({.Answers = {{"getSdkResult", std::string("1")}}});
    EXPECT_EQ(client.Eval("QelApp.IsPcHorizontal()"), "true");
    EXPECT_TRUE(SceneObject::Find("LoadingUIRoot/ui_pc_loading"));
    // The window is asked for as ui_loading although its object is named ui_pc_loading; window()
    // accepts either. The scale is 81/256, which a float holds exactly, so comparing it as text is
    // sound.
    EXPECT_EQ(client.Eval("window('ui_loading').Transform:GetLocalScale()"),
              "0.31640625, 0.31640625, 0.31640625");
    // The loading layout has no anchor target on the left, whereas the alert below keeps a left
    // anchor with an offset of -5.
    EXPECT_EQ(client.Eval("window('ui_loading'):GetComponent(WidgetPanel).leftAnchor.target"), "nil");
    client.Run("alert = UIManager.ShowConfirmAlert('a', 'b', 'c', false, nil)");
    EXPECT_EQ(client.Eval("alert.Transform:GetLocalScale()"), "0.31640625, 0.31640625, 0.31640625");
    EXPECT_EQ(client.Eval("alert:GetComponent(WidgetPanel).leftAnchor.absolute"), "-5");

    // A scaled window still covers the screen: what keeps to its top edge keeps to the screen's (give or
    // take its margin of 5, which counts in the root's units and so differs from the window's).
    client.Run("UIManager.SetGmChat('Busy')");
    client.Step();
    const Camera* camera = WidgetTools::FindCamera(*UIManager::LoadingUIRoot());
    const auto bar = SceneObject::Find("ui_chat_sdk_window/top")->GetComponent<Widget>()->WorldCorners();
    // Screen y grows upwards, so a top corner lies near Height.
    EXPECT_NEAR(camera->WorldToScreenPoint(bar[1]).y, Screen::Height(), 8);
    // The native view is set up as in the portrait layout, for the screen's width.
    const int top = int(std::floor(Screen::Width() / 1080.0 * 114));
    // A width of 1920 would give a top of 202 (202.67 rounded down), and the view takes the height
    // left below it. ElementsAre with one entry also demands that the call is made just once.
    EXPECT_THAT(client.Native.TakeCalls("initGMChatSystem"),
                ElementsAre(fmt::format("initGMChatSystem({}, {}, {}, \"1\")", Screen::Width(),
                                        Screen::Height() - top, top)));
}

}  // namespace
}  // namespace qel::test
