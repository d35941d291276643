#include "engine/world/input.h"
#include "support/test_client.h"
#include "support/widget_scenes.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

constexpr Vector2 Centre{360, 640};

/// A finger goes down at the centre, moves by `step` each frame for `frames` frames, and lifts.
void Swipe(TestClient& client, Vector2 step, int frames) {
    Input::Report::Finger(1, TouchPhase::Began, Centre);
    client.Step();
    for (int i = 1; i <= frames; ++i) {
        Input::Report::Finger(1, TouchPhase::Moved, Centre + step * float(i));
        client.Step();
    }
    Input::Report::Finger(1, TouchPhase::Ended, Centre + step * float(frames));
    client.Step();
}

double Number(TestClient& client, const std::string& expression) {
    return std::stod(client.Eval(expression));
}

TEST(WidgetScrollView, FollowsADragFlingsOnAndSpringsBack) {
    TestClient client;
    client.Run(ListScene);
    client.Run(R"(
        panel, scroll, content = View(WidgetScrollView, 400, 500)
        for i = 0, 19 do
            Item(content, "row" .. i, 400, 100).Transform.LocalPosition = Vector3.New(0, 200 - 100 * i, 0)
        end
        stops = 0
        scroll.onStoppedMoving = function() stops = stops + 1 end
        function top() return panel.Transform.LocalPosition.y end
    )");
    client.Step();

    // A slow drag up moves the content with the finger, less the threshold that started the drag.
    Input::Report::Finger(1, TouchPhase::Began, Centre);
    client.Step();
    for (int i = 1; i <= 30; ++i) {
        Input::Report::Finger(1, TouchPhase::Moved, Centre + Vector2{0, 10.0f * i});
        client.Step();
    }
    EXPECT_NEAR(Number(client, "top()"), 300 - 50, 1);  // The drag begins on the move past 40.
    EXPECT_EQ(client.Eval("scroll.isDragging, panel.clipOffset.y == -top()"), "true, true");
    // A finger that rests a while before it lifts does not fling.
    client.Step(20);
    Input::Report::Finger(1, TouchPhase::Ended, Centre + Vector2{0, 300});
    client.Step(30);
    const double rested = Number(client, "top()");
    EXPECT_NEAR(rested, 250, 1);

    // A fast swipe goes on after the finger lifts, slows and stops, and says so.
    Swipe(client, {0, 60}, 5);
    const double lifted = Number(client, "top()");
    client.Step(5);
    const double coasting = Number(client, "top()");
    EXPECT_GT(coasting, lifted + 20);
    client.Step(150);
    const double stopped = Number(client, "top()");
    EXPECT_GT(stopped, coasting);
    client.Step(10);
    EXPECT_EQ(Number(client, "top()"), stopped);
    EXPECT_EQ(client.Eval("stops >= 1"), "true");

    // Dragged down past its top, it springs back to show its first row at the view's top edge.
    client.Run("scroll:SetDragAmount(0, 0, false)");
    EXPECT_NEAR(Number(client, "top()"), 0, 0.01);
    Swipe(client, {0, -20}, 10);
    EXPECT_LT(Number(client, "top()"), -50);
    client.Step(100);
    EXPECT_NEAR(Number(client, "top()"), 0, 0.01);
    EXPECT_TRUE(client.TakeErrors().empty());
}

TEST(WidgetScrollView, TheWheelAndADragMoveItOverItsItemsAndOverItsOwnBackground) {
    TestClient client;
    client.Run(ListScene);
    client.Run(R"(
        panel, scroll, content = View(WidgetScrollView, 400, 500)
        for i = 0, 19 do Item(content, "row" .. i, 200, 100).Transform.LocalPosition = Vector3.New(-100, 200 - 100 * i, 0) end
        local back = panel.SceneObject:AddComponent(WidgetCollider)
        back.center, back.size = Vector3.New(0, 0, 1), Vector3.New(400, 500, 1)
        function top() return panel.Transform.LocalPosition.y end)");
    client.Step();
    // A row lies under the left half of the view; its right half is the view's own background.
    for (const Vector2& at : {Centre + Vector2{-100, 0}, Centre + Vector2{100, 0}}) {
        client.Run("scroll:SetDragAmount(0, 0, false)");
        const double start = Number(client, "top()");
        Input::Report::MouseMove(at);
        Input::Report::MouseScroll({0, -1});
        client.Step(30);
        EXPECT_GT(Number(client, "top()"), start + 10) << "the wheel, at " << at.x;

        const double before = Number(client, "top()");
        Input::Report::Finger(1, TouchPhase::Began, at);
        client.Step();
        for (int i = 1; i <= 10; ++i) {
            Input::Report::Finger(1, TouchPhase::Moved, at + Vector2{0, 10.0f * i});
            client.Step();
        }
        EXPECT_NEAR(Number(client, "top()"), before + 100 - 50, 1) << "a drag, begun past 40, at " << at.x;
        Input::Report::Finger(1, TouchPhase::Ended, at + Vector2{0, 100});
        client.Step(100);
    }
    EXPECT_TRUE(client.TakeErrors().empty());
}

TEST(WidgetScrollView, ShowsItsPlaceOnAScrollBarAndTakesItBack) {
    TestClient client;
    client.Run(ListScene);
    client.Run(R"(
        panel, scroll, content = View(WidgetScrollView, 400, 500)
        for i = 0, 9 do Item(content, "row" .. i, 400, 100).Transform.LocalPosition = Vector3.New(0, 200 - 100 * i, 0) end
        local track = WidgetTools.AddSprite(root.SceneObject, nil, "", 1)
        track:SetDimensions(10, 500)
        bar = track.SceneObject:AddComponent(WidgetProgressBar)
        bar.backgroundWidget = track
        bar.fillDirection = WidgetProgressBar.FillDirection.TopToBottom
        scroll.verticalScrollBar = bar
    )");
    client.Step();
    client.Run("scroll:MoveRelative(Vector3.New(0, 250, 0))");
    EXPECT_EQ(client.Eval("bar.value"), "0.5");
    client.Run("bar.value = 1");
    EXPECT_EQ(client.Eval("panel.Transform.LocalPosition.y"), "500");
    EXPECT_TRUE(client.TakeErrors().empty());
}

}  // namespace
}  // namespace qel::test
