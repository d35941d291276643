#include "engine/widgets/events/widget_camera.h"
#include "engine/world/input.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

// A screen of 720 by 1280 pixels; the UI's origin lies at its centre, one unit a pixel.
constexpr Vector2 Centre{360, 640};

// Boxes that note their events in `seen`, over a UI root, as a game builds them.
const char* const Boxes = R"(
    seen = {}
    local function note(text) seen[#seen + 1] = text end
    root = WidgetTools.CreateUI(nil, 5, 10)
    function box(parent, name, depth, x, y, w, h)
        local widget = WidgetTools.AddSprite(parent, nil, "", depth)
        widget.SceneObject.Name = name
        widget:SetDimensions(w or 100, h or 100)
        widget.Transform.LocalPosition = Vector3.New(x or 0, y or 0, 0)
        widget.SceneObject:AddComponent(WidgetCollider)
        local listener = WidgetEventListener.Get(widget.SceneObject)
        listener.onClick = function(o) note(o.Name .. ".click") end
        listener.onDoubleClick = function(o) note(o.Name .. ".double") end
        listener.onPress = function(o, down) note(o.Name .. (down and ".press" or ".release")) end
        listener.onHover = function(o, over) note(o.Name .. (over and ".over" or ".out")) end
        listener.onSelect = function(o, on) if on then note(o.Name .. ".select") end end
        listener.onDragStart = function(o) note(o.Name .. ".dragstart") end
        listener.onDrag = function(o, d) dragged = (dragged or 0) + d.y end
        listener.onDragEnd = function(o) note(o.Name .. ".dragend") end
        listener.onDrop = function(o, from) note(o.Name .. ".drop:" .. from.Name) end
        listener.onScroll = function(o, d) note(o.Name .. ".scroll" .. d) end
        return widget
    end
    function taken() local text = table.concat(seen, " ") seen = {} return text end
)";

void Tap(TestClient& client, Vector2 at, int finger = 1) {
    Input::Report::Finger(finger, TouchPhase::Began, at);
    client.Step();
    Input::Report::Finger(finger, TouchPhase::Ended, at);
    client.Step();
}

TEST(WidgetCamera, ADesktopClickCountsOnceThoughItAlsoComesAsAFinger) {
    TestClient client;
    client.Run(Boxes);
    client.Run("box(root.SceneObject, 'gate', 1)");
    client.Step();
    // A window reports its left button both as the button and as a finger that stands for it.
    const auto click = [&](bool down) {
        Input::Report::MouseMove(Centre);
        Input::Report::Key(KeyCode::MouseLeft, down);
        Input::Report::Finger(0, down ? TouchPhase::Began : TouchPhase::Ended, Centre, true);
        client.Step();
    };
    click(true);
    click(false);
    EXPECT_EQ(client.Eval("taken()"), "gate.press gate.select gate.release gate.click gate.over");
}

TEST(WidgetCamera, AClickReachesTheTopmostBoxAndNotAClippedOne) {
    TestClient client;
    client.Run(Boxes);
    client.Run(R"(
        box(root.SceneObject, "low", 1)
        box(root.SceneObject, "high", 2, 30, 0)
        -- Lies on top of "low" at the centre, but its panel shows only a strip far to the left.
        local panel = WidgetTools.AddPanel(root.SceneObject, 5)
        panel.clipping = PanelClipping.SoftClip
        panel.baseClipRegion = Vector4.New(-250, 0, 100, 100)
        box(panel.SceneObject, "clipped", 9, -30, 0)
        box(panel.SceneObject, "shown", 9, -250, 0)
    )");
    client.Step();

    Tap(client, Centre);
    EXPECT_EQ(client.Eval("taken()"), "high.press high.select high.release high.click");
    Tap(client, Centre - Vector2{40, 0});  // "high" ends at -20; "clipped" is cut away here.
    EXPECT_EQ(client.Eval("taken()"), "low.press low.select low.release low.click");
    Tap(client, Centre - Vector2{250, 0});
    EXPECT_EQ(client.Eval("taken()"), "shown.press shown.select shown.release shown.click");

    // Nothing takes a tap on empty space, and the selection goes.
    Tap(client, {20, 20});
    EXPECT_EQ(client.Eval("taken(), WidgetCamera.selectedObject"), ", nil");

    // A box on a layer that the camera does not take events from is passed over.
    client.Run("SceneObject.Find('high').Layer = 3");
    Tap(client, Centre + Vector2{70, 0});
    EXPECT_EQ(client.Eval("taken()"), "");
    EXPECT_TRUE(client.TakeErrors().empty());
}

TEST(WidgetCamera, DoubleClicksHoversScrollsAndDrops) {
    TestClient client;
    client.Run(Boxes);
    client.Run(R"(box(root.SceneObject, "a", 1, 0, 0) box(root.SceneObject, "b", 1, 0, 300))");
    client.Step();

    Tap(client, Centre);
    Tap(client, Centre);
    EXPECT_EQ(client.Eval("taken()"),
              "a.press a.select a.release a.click a.press a.release a.click a.double");

    // The mouse hovers and turns the wheel over what it is on.
    Input::Report::MouseMove(Centre);
    client.Step();
    Input::Report::MouseScroll({0, 1});
    client.Step();
    Input::Report::MouseMove({20, 20});
    client.Step();
    EXPECT_EQ(client.Eval("taken()"), "a.over a.scroll1 a.out");

    // A drag from "a" to "b": it starts past the threshold, follows every move and drops on "b" with no click.
    Input::Report::Finger(2, TouchPhase::Began, Centre);
    client.Step();
    for (int i = 1; i <= 10; ++i) {
        Input::Report::Finger(2, TouchPhase::Moved, Centre + Vector2{0, 30.0f * i});
        client.Step();
    }
    Input::Report::Finger(2, TouchPhase::Ended, Centre + Vector2{0, 300});
    client.Step();
    EXPECT_EQ(client.Eval("taken()"), "a.press a.dragstart a.dragend b.drop:a a.release");
    EXPECT_EQ(client.Eval("dragged"), "270");  // The moves after the drag began.
    EXPECT_TRUE(client.TakeErrors().empty());
}

TEST(WidgetCamera, RecordsClicksForLuaOnlyWhenAsked) {
    TestClient client;
    client.Run(Boxes);
    client.Run(R"(
        records = {}
        function __G__BIGDATA_RECORD__(path, kind, action, other)
            records[#records + 1] = table.concat({path, kind, action, "[" .. other .. "]"}, " ")
        end
        box(root.SceneObject, "ok", 1)
    )");
    client.Step();
    Tap(client, Centre);
    EXPECT_EQ(client.Eval("#records, taken()"), "0, ok.press ok.select ok.release ok.click");
    client.Run("QelUtils.FilterButtonBD = true");
    Tap(client, Centre);
    EXPECT_EQ(client.Eval("records[1]"), "ok/UI Root 30 1 []");

    client.Step();
    EXPECT_EQ(client.Eval("QelUtils.IsFingerOverUI(), QelUtils.GetUICameraLateUpdateFrameCount() > 0"),
              "false, true");
}

TEST(WidgetCamera, TellsLuaOfANewScreenSize) {
    TestClient client;
    client.Run(Boxes);
    client.Run("function OnScreenResize(width, height) resized = width .. ' ' .. height end");
    client.Step();
    EXPECT_EQ(client.Eval("resized"), "nil");
    client.Run("Screen.SetResolution(800, 600)");
    client.Step(2);
    EXPECT_EQ(client.Eval("resized"), "80 -680");
}

}  // namespace
}  // namespace qel::test
