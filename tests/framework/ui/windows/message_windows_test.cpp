/*
 * Checks the alert, the tip and the inform window through Lua, mostly by showing a window again
 * while it is still open. Size, buttons, timer and scroll position then have to fit the second
 * showing, with nothing left of the first.
 */
#include "window_driver.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

TEST(Alert, ItsBackgroundGrowsWithTheMessageAndItsButtonsFollowTheType) {
    WindowClient client;
    client.Run(R"(
        alert = UIManager.ShowAlert("Siege", "Short", "Yes", "No", false, nil)
        message, bg = at(alert, "dialog/message", WidgetLabel), at(alert, "dialog/bg", WidgetSprite)
        yes, no, close = at(alert, "dialog/btn_yes"), at(alert, "dialog/btn_no"), at(alert, "dialog/btn_close")
    )");
    EXPECT_EQ(client.Eval("message.height <= 46, message.alignment, bg.height"), "true, 2, 534");
    EXPECT_EQ(client.Eval("yes:GetLocalPosition()"), "-225, -180, 0");
    EXPECT_EQ(client.Eval("no:GetLocalPosition()"), "225, -180, 0");

    client.Run(
        R"(UIManager.ShowConfirmAlert("Siege", ("A line of the long report. "):rep(30), "Yes", true, nil))");
    // The plain background of 534 already has room for a message of 184. Beyond that it grows by
    // the surplus, so a message of 300 would give 650.
    EXPECT_EQ(client.Eval("message.height > 184, message.alignment, bg.height == 534 + message.height - 184"),
              "true, 1, true");
    EXPECT_EQ(client.Eval("yes.SceneObject.IsActiveSelf, no.SceneObject.IsActiveSelf"), "true, false");
    EXPECT_EQ(client.Eval("close.SceneObject.IsActiveSelf, yes:GetLocalPosition()"), "true, 0, -180, 0");
    EXPECT_EQ(client.Eval("no:GetComponent(WidgetButton):GetLabel().text"), "");
}

TEST(Tip, OnlyTheLastPeriodClosesItAndItsCloseEndsWithIt) {
    WindowClient client;
    client.Run("UIManager.ShowTip('Arrows') QelCo.WaitForTime(1.5, function() UIManager.ShowTip('Oil') end)");
    // The second tip comes at 1.5 seconds and lasts about two, so it is open at 3.4 and gone at
    // 3.6. The period of the first would have closed it at about 2.
    client.Step(int(3.4 / TestClient::FrameTime));
    EXPECT_EQ(
        client.Eval("UIManager.IsOpen('ui_tip'), at(window('ui_tip'), 'tip/message', WidgetLabel).text"),
        "true, Oil");
    client.Step(int(0.2 / TestClient::FrameTime));
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_tip')"), "false");

    client.Run("UIManager.ShowTip('Arrows') UIManager.CloseAll()");
    // A waiting close left behind could shut a later tip too early.
    EXPECT_EQ(client.Eval("QelCo.IsWaitRoutine('__QEL_TIP__')"), "false");
}

TEST(Inform, ScrollsBackToTheStartWhenShownAgain) {
    WindowClient client;
    client.Run(R"(
        inform = UIManager.SetInform("News", ("A long dispatch from the front. "):rep(80), "Yes", "No", nil)
        view = at(inform, "dialog/view", WidgetScrollView)
        content = view.SceneObject.Transform
    )");
    client.Step();
    client.Run("start = select(2, content:GetLocalPosition()) view:SetDragAmount(0, 1)");
    client.Step();
    // Makes sure that the view did scroll; otherwise the last check could pass on a view that
    // never moved.
    EXPECT_EQ(client.Eval("select(2, content:GetLocalPosition()) ~= start"), "true");
    // The text is passed unchanged, so the return to the start can't come from new content.
    client.Run(
        "UIManager.SetInform('News', at(inform, 'dialog/view/message', WidgetLabel).text, 'Yes', 'No', nil)");
    EXPECT_EQ(client.Eval("select(2, content:GetLocalPosition()) == start"), "true");
}

}  // namespace
}  // namespace qel::test
