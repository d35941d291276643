/*
 * Builds buttons, toggles, popup lists, sliders and hover effects in Lua, feeds them raw finger,
 * mouse and key input, and reads their state back. The tests run the `Controls` script first,
 * whose globals `root` and `control` stay in the client's Lua state for the scripts that follow.
 * Input only takes effect when the client is stepped, so each report is followed by a step before
 * anything is expected. Tests that listen for sounds put their own function into the
 * `WidgetEventHooks::PlaySound` hook and have to clear it before they end.
 */
#include "engine/widgets/events/event_hooks.h"
#include "engine/world/input.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

// The UI's origin lies here on the screen of 720 by 1280, one unit a pixel. A control placed at
// (200, 300) is therefore tapped at Centre + {200, 300}, which is {560, 940}.
constexpr Vector2 Centre{360, 640};

// The step after each phase lets the UI see the press and the release in frames of their own.
void Tap(TestClient& client, Vector2 at) {
    Input::Report::Finger(1, TouchPhase::Began, at);
    client.Step();
    Input::Report::Finger(1, TouchPhase::Ended, at);
    client.Step();
}

// `control` returns the component and then its sprite, so a caller that needs the widget takes
// both. The size falls back to 100 by 60, which the tests rely on when they aim beside a control.
// The collider goes on before the control itself.
const char* const Controls = R"(
    root = WidgetTools.CreateUI(nil, 5, 10)
    function control(kind, name, x, y, w, h)
        local sprite = WidgetTools.AddSprite(root.SceneObject, nil, "", 1)
        sprite.SceneObject.Name = name
        sprite:SetDimensions(w or 100, h or 60)
        sprite.Transform.LocalPosition = Vector3.New(x, y, 0)
        sprite.SceneObject:AddComponent(WidgetCollider)
        return sprite.SceneObject:AddComponent(kind), sprite
    end
)";

TEST(WidgetControls, ButtonsTogglesAndPopupListsAnswerClicks) {
    TestClient client;
    client.Run(Controls);
    client.Run(R"(
        clicks = 0
        button = control(WidgetButton, "ok", 0, 0)
        button.onClick:Add(function() clicks = clicks + 1; clicked = WidgetButton.current end)
        a = control(WidgetToggle, "a", -200, 300) a.group = 1 a.startsActive = true
        b = control(WidgetToggle, "b", 200, 300) b.group = 1
        changes = {}
        b.onChange:Add(function() changes[#changes + 1] = "b" .. tostring(WidgetToggle.current.value) end)
        popup = control(WidgetPopupList, "popup", 0, -300, 200, 40)
        popup.items = { "north", "south", "east" }
        popup.font = FontsManager.Instance:GetFont()
        chosen = {}
        popup.onChange:Add(function() chosen[#chosen + 1] = popup.value end)
    )");
    client.Step();

    Tap(client, Centre);
    // `WidgetButton.current` is read inside the callback, where it names the button that was
    // clicked. State 0 is the normal look, and 3 below the disabled one.
    EXPECT_EQ(client.Eval("clicks, clicked == button, button.state"), "1, true, 0");
    client.Run("button.isEnabled = false");
    Tap(client, Centre);
    EXPECT_EQ(client.Eval("clicks, button.state"), "1, 3");

    EXPECT_EQ(client.Eval("a.value, b.value"), "true, false");
    Tap(client, Centre + Vector2{200, 300});
    // Both toggles are in group 1, so turning "b" on turned "a" off.
    EXPECT_EQ(client.Eval("a.value, b.value, WidgetToggle.GetActiveToggle(1) == b, changes[1]"),
              "false, true, true, btrue");
    Tap(client, Centre + Vector2{200, 300});  // The one option of a group stays on.
    EXPECT_EQ(client.Eval("b.value, #changes"), "true, 1");

    // The list opens below its box (whose bottom is at -320); its second row, 28 pixels a row below a
    // margin of 4, chooses "south" and closes it.
    Tap(client, Centre + Vector2{0, -300});
    EXPECT_EQ(client.Eval("popup.isOpen"), "true");
    // The first row spans -324 to -352 and the second -352 to -380, so this is its middle, at
    // -366.
    Tap(client, Centre + Vector2{0, -320 - 4 - 28 - 14});
    EXPECT_EQ(client.Eval("popup.isOpen, popup.value, #chosen"), "false, south, 1");
    Tap(client, Centre + Vector2{0, -300});
    Tap(client, {20, 20});  // A click elsewhere closes it and chooses nothing.
    EXPECT_EQ(client.Eval("popup.isOpen, #chosen"), "false, 1");
    EXPECT_TRUE(client.TakeErrors().empty());
}

TEST(WidgetControls, SlidersFollowTheFingerAndClicksPlayTheirSound) {
    TestClient client;
    std::vector<float> played;
    client.Run(Controls);
    client.Run(R"(
        slider, track = control(WidgetSlider, "volume", 0, 0, 400, 40)
        slider.backgroundWidget = track
        finished = 0
        QelUtils.AddUISliderDragFinish(slider, function() finished = finished + 1 end)
        sound = track.SceneObject:AddComponent(PlaySoundOnEvent)
        sound.audioClip = track  -- Any object stands for the clip here; the player is replaced below.
        sound.volume = 0.5
    )");
    // The function holds a reference to the local `played`, so it must not stay in the hook once
    // the test is over.
    WidgetEventHooks::PlaySound = [&](Object&, float volume) { played.push_back(volume); };
    client.Step();

    Input::Report::Finger(1, TouchPhase::Began, Centre + Vector2{100, 0});
    client.Step();
    // The track is 400 wide and runs from -200 to 200 around the centre, so a finger at 100 gives
    // (100 + 200) / 400 = 0.75. The press alone sets it, before any movement.
    EXPECT_EQ(client.Eval("slider.value"), "0.75");
    for (int i = 1; i <= 10; ++i) {
        // Ten moves of 25 lead from 100 to -150, which is 50 / 400 = 0.125 of the track.
        Input::Report::Finger(1, TouchPhase::Moved, Centre + Vector2{100 - 25.0f * i, 0});
        client.Step();
    }
    Input::Report::Finger(1, TouchPhase::Ended, Centre - Vector2{150, 0});
    client.Step();
    // Rounding to three decimals hides what the many small moves add in floating point error. The
    // drag counts as finished once, at the release.
    EXPECT_EQ(client.Eval("math.floor(slider.value * 1000 + 0.5) / 1000, finished"), "0.125, 1");
    EXPECT_TRUE(played.empty());  // A drag is no click.

    Tap(client, Centre + Vector2{-200, 0});
    // A tap on the left end sets 0 and counts as a finished drag too, but unlike the real drag it
    // also plays the click sound, at the volume set above.
    EXPECT_EQ(client.Eval("slider.value, finished"), "0, 2");
    EXPECT_THAT(played, testing::ElementsAre(0.5f));
    WidgetEventHooks::PlaySound = nullptr;
}

TEST(WidgetControls, ASelectedSliderStepsWithTheArrowKeysThatItsListenerHears) {
    TestClient client;
    client.Run(Controls);
    client.Run(R"(
        slider, track = control(WidgetSlider, "steps", 0, 0, 400, 40)
        slider.backgroundWidget, slider.numberOfSteps = track, 5
        heard = {}
        WidgetEventListener.Get(slider.SceneObject).onKey = function(_, key)
            heard[#heard + 1] = key == KeyCode.Right and "right" or key == KeyCode.Left and "left" or "up"
        end)");
    client.Step();
    // The tap does two things: it selects the slider, so that keys go to it, and puts it at 0.
    Tap(client, Centre + Vector2{-200, 0});
    // Five steps make the stops 0, 0.25, 0.5, 0.75 and 1, so the keys lead from 0 to 0.25, 0.5 and
    // back to 0.25. The listener hears all four, including the one that moves nothing.
    for (KeyCode key : {KeyCode::Right, KeyCode::Right, KeyCode::Left, KeyCode::Up}) {
        Input::Report::Key(key, true);
        client.Step();
        Input::Report::Key(key, false);
        client.Step();
    }
    EXPECT_EQ(client.Eval("slider.value, table.concat(heard, ' ')"), "0.25, right right left up")
        << "a quarter a step; up does nothing to a horizontal slider";
}

TEST(WidgetControls, TheMouseOverAControlChangesItsLookAndPlaysItsSound) {
    TestClient client;
    std::vector<float> played;
    client.Run(Controls);
    // Two sound components sit on one object with different volumes, so the volume that is played
    // tells which of them answered. The controls are 100 wide and 200 apart, so the mouse is over
    // one at a time.
    client.Run(R"(
        colour = control(ButtonColor, "colour", -200, 0)
        scale = control(ButtonScale, "scale", 0, 0)
        scale.duration = 0.1
        over = control(PlaySoundOnEvent, "sound", 200, 0)
        out = over.SceneObject:AddComponent(PlaySoundOnEvent)
        over.audioClip, over.volume, over.trigger = root, 0.25, PlaySoundOnEvent.Trigger.OnMouseOver
        out.audioClip, out.volume, out.trigger = root, 0.75, PlaySoundOnEvent.Trigger.OnMouseOut
        function size() return string.format("%.2f", scale.SceneObject.Transform.LocalScale.x) end)");
    WidgetEventHooks::PlaySound = [&](Object&, float volume) { played.push_back(volume); };
    client.Step();
    const auto point = [&](Vector2 at, int frames = 1) {
        Input::Report::MouseMove(at);
        client.Step(frames);
    };

    point(Centre + Vector2{-200, 0});
    EXPECT_EQ(client.Eval("colour.state"), "1") << "hovered";
    // Ten frames last longer than the scale's 0.1 seconds, so it has reached its full 1.10.
    point(Centre, 10);
    EXPECT_EQ(client.Eval("colour.state, size()"), "0, 1.10");
    point(Centre + Vector2{200, 0});
    // One frame is 0.02 of the 0.1 seconds, so 0.02 of the extra 0.10 is gone.
    EXPECT_EQ(client.Eval("size()"), "1.08") << "a fifth of the way back";
    client.Step(10);
    EXPECT_EQ(client.Eval("size()"), "1.00");
    // The mouse still rests on the control, so only the sound for entering it has played.
    EXPECT_THAT(played, testing::ElementsAre(0.25f));
    point({1, 1});
    EXPECT_THAT(played, testing::ElementsAre(0.25f, 0.75f));

    // A finger that presses a button and slides off it and back shows it pressed only while it is over it.
    const Vector2 button = Centre + Vector2{-200, 0};
    Input::Report::Finger(1, TouchPhase::Began, button);
    client.Step();
    EXPECT_EQ(client.Eval("colour.state"), "2");
    Input::Report::Finger(1, TouchPhase::Moved, button + Vector2{45, 0});  // A drag starts on the button.
    client.Step();
    // The button reaches only 30 up from its middle, so 300 is well off it.
    Input::Report::Finger(1, TouchPhase::Moved, button + Vector2{0, 300});
    client.Step();
    EXPECT_EQ(client.Eval("colour.state"), "0");
    Input::Report::Finger(1, TouchPhase::Moved, button);
    client.Step();
    EXPECT_EQ(client.Eval("colour.state"), "2");
    Input::Report::Finger(1, TouchPhase::Ended, button);
    client.Step();
    // `played` goes out of scope here, so the hook must let go of it.
    WidgetEventHooks::PlaySound = nullptr;
}

}  // namespace
}  // namespace qel::test
