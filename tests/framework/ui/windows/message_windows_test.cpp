#include "window_driver.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

TEST(Alert, ItsBackgroundGrowsWithTheMessageAndItsButtonsFollowTheType) {
    WindowClient client;
    client.Run(R"(
        alert = UIManager.ShowAlert("Siege", "Short", "Yes", "No", false, nil)
        message, bg = alert.MessageLabel, alert.BgSprite
    )");
    EXPECT_EQ(client.Eval("message.height <= 46, message.alignment, bg.height"), "true, 2, 534");
    EXPECT_EQ(client.Eval("alert.YesButton.Transform:GetLocalPosition()"), "-225, -180, 0");
    EXPECT_EQ(client.Eval("alert.NoButton.Transform:GetLocalPosition()"), "225, -180, 0");

    client.Run(
        R"(UIManager.ShowConfirmAlert("Siege", ("A line of the long report. "):rep(30), "Yes", true, nil))");
    EXPECT_EQ(client.Eval("message.height > 184, message.alignment, bg.height == 534 + message.height - 184"),
              "true, 1, true");
    EXPECT_EQ(
        client.Eval("alert.YesButton.SceneObject.IsActiveSelf, alert.NoButton.SceneObject.IsActiveSelf"),
        "true, false");
    EXPECT_EQ(client.Eval(
                  "alert.CloseButton.SceneObject.IsActiveSelf, alert.YesButton.Transform:GetLocalPosition()"),
              "true, 0, -180, 0");
    EXPECT_EQ(client.Eval("alert.NoButton:GetLabel().text"), "");
}

TEST(Tip, OnlyTheLastPeriodClosesItAndItsCloseEndsWithIt) {
    WindowClient client;
    client.Run("UIManager.ShowTip('Arrows') QelCo.WaitForTime(1.5, function() UIManager.ShowTip('Oil') end)");
    client.Step(int(3.4 / TestClient::FrameTime));
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_tip'), window('ui_tip').MessageLabel.text"), "true, Oil");
    client.Step(int(0.2 / TestClient::FrameTime));
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_tip')"), "false");

    client.Run("UIManager.ShowTip('Arrows') UIManager.CloseAll()");
    EXPECT_EQ(client.Eval("QelCo.IsWaitRoutine('__QEL_TIP__')"), "false");
}

TEST(Inform, ScrollsBackToTheStartWhenShownAgain) {
    WindowClient client;
    client.Run(R"(
        inform = UIManager.SetInform("News", ("A long dispatch from the front. "):rep(80), "Yes", "No", nil)
        content = inform.UIScroll.SceneObject.Transform
    )");
    client.Step();
    client.Run("start = select(2, content:GetLocalPosition()) inform.UIScroll:SetDragAmount(0, 1)");
    client.Step();
    EXPECT_EQ(client.Eval("select(2, content:GetLocalPosition()) ~= start"), "true");
    client.Run("UIManager.SetInform('News', inform.MessageLabel.text, 'Yes', 'No', nil)");
    EXPECT_EQ(client.Eval("select(2, content:GetLocalPosition()) == start"), "true");
}

}  // namespace
}  // namespace qel::test
