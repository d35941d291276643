/*
 * Checks tweening from the bottom up: the easing curves, the clock that turns elapsed seconds into
 * a progress between 0 and 1 with a direction, and the tween components that Lua starts on objects
 * and widgets. The first two are called directly with chosen values. The components run in a
 * client whose frames last 0.02 s, and the scripts leave their objects in Lua globals so that
 * later Eval calls can read them.
 */
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_clock.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

TEST(Easing, EveryCurveStartsAndEndsExactly) {
    for (Ease ease :
         {Ease::Linear, Ease::EaseIn, Ease::EaseOut, Ease::EaseInOut, Ease::BounceIn, Ease::BounceOut}) {
        EXPECT_EQ(Eased(ease, 0), 0);
        EXPECT_EQ(Eased(ease, 1), 1);
        // Progress outside 0 to 1 is held at the nearer end. NaN compares false with everything,
        // so a plain clamp could let it through; here it has to count as 0.
        EXPECT_EQ(Eased(ease, -3), 0);
        EXPECT_EQ(Eased(ease, 7), 1);
        EXPECT_EQ(Eased(ease, std::nanf("")), 0);
    }
    EXPECT_LT(Eased(Ease::EaseIn, 0.5f), 0.5f);
    EXPECT_GT(Eased(Ease::EaseOut, 0.5f), 0.5f);
    EXPECT_NEAR(Eased(Ease::EaseInOut, 0.5f), 0.5f, 1e-6);
    // The bounce touches the end before it settles there.
    EXPECT_NEAR(Eased(Ease::BounceOut, 1 / 2.75f), 1, 1e-5);
}

TEST(TweenClock, TimesEachStyle) {
    struct Case {
        TweenStyle Style;
        float Delay;
        std::vector<float> Steps;
        float Progress;
        bool Forward, Finished;
    };
    // The clock's duration is 1 s unless set, so seconds and progress agree. For PingPong, 0.75 +
    // 0.5 = 1.25 s is one bounce and 0.25 on the way back, a progress of 0.75 going backwards;
    // 3.25 s bounces three times and ends the same. With a delay of 0.5 s, 0.75 s leave 0.25.
    const Case cases[] = {
        {TweenStyle::Once, 0, {0.25f, 0.25f}, 0.5f, true, false},
        {TweenStyle::Once, 0, {0.75f, 0.75f}, 1, true, true},
        {TweenStyle::Once, 0.5f, {0.25f, 0.5f}, 0.25f, true, false},  // Only what passes the delay moves.
        {TweenStyle::Loop, 0, {0.75f, 0.5f}, 0.25f, true, false},
        {TweenStyle::Loop, 0, {10.5f}, 0.5f, true, false},
        {TweenStyle::PingPong, 0, {0.75f, 0.5f}, 0.75f, false, false},
        {TweenStyle::PingPong, 0, {2.25f}, 0.25f, true, false},  // Two bounces keep the direction.
        {TweenStyle::PingPong, 0, {3.25f}, 0.75f, false, false},
    };
    for (const Case& c : cases) {
        TweenClock clock;
        clock.Style = c.Style;
        clock.Delay = c.Delay;
        TweenClock::Step step;
        // Only the result of the last step is kept, so Finished is checked for that one.
        for (float seconds : c.Steps) step = clock.Advance(seconds);
        SCOPED_TRACE(testing::Message() << "style " << int(c.Style) << " after " << c.Steps.size());
        EXPECT_NEAR(clock.Progress(), c.Progress, 1e-5);
        EXPECT_EQ(clock.IsForward(), c.Forward);
        EXPECT_EQ(step.Finished, c.Finished);
    }
}

TEST(TweenClock, RunsBackwardsAndSurvivesZeroDuration) {
    TweenClock clock;
    clock.SetForward(false);
    // Rewind goes to the start of the current direction, which is 1 when running backwards, so the
    // direction has to be set first.
    clock.Rewind();
    EXPECT_EQ(clock.Progress(), 1);
    EXPECT_FALSE(clock.Advance(0.5f).Finished);
    // 1 - 0.5 - 0.6 would be -0.1; the clock stops at 0 and reports the end.
    EXPECT_TRUE(clock.Advance(0.6f).Finished);
    EXPECT_EQ(clock.Progress(), 0);

    for (TweenStyle style : {TweenStyle::Once, TweenStyle::Loop, TweenStyle::PingPong}) {
        TweenClock instant;
        instant.Style = style;
        // Time divided by a duration of 0 gives no usable progress, so the clock has to land on
        // one end or the other in each style.
        instant.Duration = 0;
        for (int i = 0; i < 3; ++i) instant.Advance(0.02f);
        EXPECT_TRUE(instant.Progress() == 0 || instant.Progress() == 1);
    }
}

TEST(WidgetTweens, EndExactlyOnTheirValueAndTellLua) {
    TestClient client;
    // -7.3 has no exact binary form, so the end is compared with move.to instead of a literal.
    // WidgetTweener.current is read inside the callback, to show that it names the tween that is
    // finishing.
    client.Run(R"(
        local object = SceneObject.New("banner")
        object.Transform.LocalPosition = Vector3.New(0, 0, 0)
        local tween = TweenPosition.Begin(object, 0.3, Vector3.New(10, -7.3, 1))
        tween.method = Ease.EaseInOut
        finished = 0
        tween.onFinished:Add(function() finished = finished + 1; ended = WidgetTweener.current end)
        banner, move = object, tween
    )");
    client.Step();
    EXPECT_EQ(client.Eval("banner.Transform.LocalPosition.x > 0 and banner.Transform.LocalPosition.x < 1"),
              "true");
    // 16 frames make 0.32 s, just past the duration of 0.3 s.
    client.Step(15);
    EXPECT_EQ(client.Eval("banner.Transform.LocalPosition == move.to, banner.Transform.LocalPosition.x"),
              "true, 10");
    EXPECT_EQ(client.Eval("finished, ended == move, move.Enabled"), "1, true, false");
    // A finished tween has switched itself off, so more frames must not call the callback again.
    client.Step(5);
    EXPECT_EQ(client.Eval("finished"), "1");

    // Played back, it ends on its start.
    client.Run("move:PlayReverse()");
    client.Step(16);
    EXPECT_EQ(client.Eval("banner.Transform.LocalPosition.x, finished"), "0, 2");
}

TEST(WidgetTweens, TintAWidgetAndHoldItsAlpha) {
    TestClient client;
    client.Run(R"(
        local root = WidgetTools.CreateUI(nil)
        badge = WidgetTools.AddSprite(root.SceneObject, nil, "", 1)
        tint = TweenColor.Begin(badge.SceneObject, 0.2, Color.New(1, 0, 0, 1))
        function colour() local c = badge.color return string.format("%.2f %.2f %.2f", c.r, c.g, c.b) end)");
    // Half way, at 0.1 of 0.2 s, green is on its way down while red stays at 1.
    client.Step(5);
    EXPECT_EQ(client.Eval("badge.color.r, badge.color.g > 0 and badge.color.g < 1"), "1, true")
        << "on its way";
    client.Step(10);
    EXPECT_EQ(client.Eval("colour(), tint.Enabled"), "1.00 0.00 0.00, false");

    client.Run("badge.SceneObject:AddComponent(AnimatedAlpha).alpha = 0.25");
    client.Step();
    EXPECT_EQ(client.Eval("badge.alpha"), "0.25");
    client.Run("badge.alpha = 1");
    client.Step();
    EXPECT_EQ(client.Eval("badge.alpha"), "0.25") << "set back after every frame";
}

TEST(WidgetTweens, IgnoreTimeScaleUnlessToldAndDieWithTheirTarget) {
    TestClient client;
    // After 10 frames, 0.2 of 0.4 s, the rotation is half way at 45 degrees although the time
    // scale is 0. The scale that follows game time has not moved from 1.
    client.Run(R"(
        Time.TimeScale = 0
        local a = SceneObject.New("a")
        spin = TweenRotation.Begin(a, 0.4, Vector3.New(0, 0, 90))
        local b = SceneObject.New("b")
        grow = TweenScale.Begin(b, 0.4, Vector3.New(2, 2, 2))
        grow.ignoreTimeScale = false
        pulse = TweenScale.Begin(SceneObject.New("c"), 0.2, Vector3.New(3, 3, 3))
        pulse.style = TweenStyle.PingPong
        pa, pb = a, b
    )");
    client.Step(10);
    EXPECT_EQ(client.Eval("math.floor(pa.Transform.LocalEulerAngles.z + 0.5), pb.Transform.LocalScale.x"),
              "45, 1");
    // The rotation goes with its object, while the PingPong tween has no end and stays enabled.
    // The 100 frames that follow would bring up errors from a tween still reaching for the
    // destroyed object.
    client.Run("pa:Destroy() Time.TimeScale = 1");
    client.Step();
    EXPECT_EQ(client.Eval("spin:IsAlive(), pulse.Enabled"), "false, true");
    client.Step(100);
    EXPECT_TRUE(client.TakeErrors().empty());
}

}  // namespace
}  // namespace qel::test
