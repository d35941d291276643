#include "engine/world/input.h"
#include "support/picture.h"
#include "support/test_client.h"
#include "support/video_maker.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

constexpr int Width = 160, Height = 120;

/// Half a second of a picture twice as wide as high: a white left quarter, the rest red.
std::string Banner() {
    return MakeVideo(
        {.Width = 64, .Height = 32, .FramesPerSecond = 10, .Frames = 5, .Picture = [](int, int x, int) {
             return x < 16 ? Color{1, 1, 1} : Color{1, 0, 0};
         }});
}

/// A green scene, and on top of it an interface camera that covers the lower left quarter with magenta.
class FullScreenVideo : public testing::Test {
protected:
    FullScreenVideo() {
        Client.Run(fmt::format(R"(
            Screen.SetResolution({}, {})
            local function camera(depth, color)
                local c = SceneObject.New():AddComponent(Camera)
                c.Depth, c.ClearFlags, c.BackgroundColor = depth, ClearFlags.SolidColor, color
                return c
            end
            camera(0, Color.New(0, 1, 0, 1))
            camera(10, Color.New(1, 0, 1, 1)).Viewport = Rect.New(0, 0, 0.5, 0.5)
            ended = {{}}
            function play(path, controls, scaling)
                Device.PlayFullScreenVideo(path, Color.New(0, 0, 1, 1), controls, scaling,
                    function(message) ended[#ended + 1] = message end)
            end)",
                               Width, Height));
        Video = Client.Directory().Write("banner.ogv", Banner());
        Client.Step();
    }

    /// Four points of the screen: its centre, the middle of its top edge, a point left of the centre a
    /// fifth of the way in, and one in the interface's corner.
    std::vector<Color> Look() {
        const Picture screen = Picture::OfScreen();
        return {screen.Centre(), screen.Pixel(Width / 2, Height - 2), screen.Pixel(Width / 5, Height / 2),
                screen.Pixel(4, 4)};
    }

    TestClient Client;
    std::string Video;
};

const Color Red{1, 0, 0}, White{1, 1, 1}, Blue{0, 0, 1}, Green{0, 1, 0}, Magenta{1, 0, 1};

MATCHER_P(Shows, colors, "") {
    if (arg.size() != colors.size()) return false;
    for (size_t i = 0; i < colors.size(); ++i) {
        const Color a = arg[i], b = colors[i];
        if (std::abs(a.r - b.r) > 0.1 || std::abs(a.g - b.g) > 0.1 || std::abs(a.b - b.b) > 0.1) return false;
    }
    return true;
}

TEST_F(FullScreenVideo, CoversEverythingAsItsScalingSaysThenHandsTheScreenBack) {
    EXPECT_THAT(Look(), Shows(std::vector{Green, Green, Green, Magenta}));
    const struct {
        const char* scaling;
        std::vector<Color> seen;
    } cases[] = {
        // 64x32 at its own size leaves the fifth point on the background.
        {"None", {Red, Blue, Blue, Blue}},
        // 160x80, with bands of the background above and below.
        {"AspectFit", {Red, Blue, White, Blue}},
        // 240x120, cut on the left and right: the fifth point lies in the red.
        {"AspectFill", {Red, Red, Red, White}},
        // 160x120.
        {"Fill", {Red, Red, White, White}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaling);
        Client.Run(fmt::format("play('{}', FullScreenVideoControlMode.Hidden, FullScreenVideoScalingMode.{})",
                               Video, c.scaling));
        Client.Step();
        EXPECT_THAT(Look(), Shows(c.seen));
        // Half a second later it has ended by itself, and the scene is back.
        ASSERT_TRUE(Client.StepUntil("#ended > 0"));
        EXPECT_EQ(Client.Eval("#ended, ended[1]"), "1, ");
        Client.Step();
        EXPECT_THAT(Look(), Shows(std::vector{Green, Green, Green, Magenta}));
        Client.Run("ended = {}");
    }
}

TEST_F(FullScreenVideo, InputEndsItOnlyWhereItsControlsLetIt) {
    const auto start = [&](const char* controls) {
        Client.Run("ended = {}");
        Client.Run(fmt::format("play('{}', FullScreenVideoControlMode.{}, FullScreenVideoScalingMode.Fill)",
                               Video, controls));
        Client.Step();
    };
    const auto press = [&](KeyCode key) {
        Input::Report::Key(key, true);
        Client.Step();
        Input::Report::Key(key, false);
        Client.Step();
    };
    const auto tap = [&] {
        Input::Report::Finger(0, TouchPhase::Began, {80, 60});
        Client.Step();
        Input::Report::Finger(0, TouchPhase::Ended, {80, 60});
        Client.Step();
    };

    // Hidden controls: neither a tap nor a key stops it.
    start("Hidden");
    tap();
    press(KeyCode::Escape);
    EXPECT_EQ(Client.Eval("#ended"), "0");
    EXPECT_THAT(Look()[0], IsColor(1, 0, 0));
    ASSERT_TRUE(Client.StepUntil("#ended == 1"));

    // Cancelled by a tap, or by any key.
    start("CancelOnInput");
    tap();
    EXPECT_EQ(Client.Eval("#ended"), "1");
    start("CancelOnInput");
    press(KeyCode::Space);
    EXPECT_EQ(Client.Eval("#ended"), "1");
    EXPECT_THAT(Look()[0], IsColor(0, 1, 0));

    // With full controls, a tap pauses it: a second later it is still there, with its progress bar drawn
    // white in part. The back key ends it.
    start("Full");
    tap();
    Client.Step(50);
    EXPECT_EQ(Client.Eval("#ended"), "0");
    const Picture paused = Picture::OfScreen();
    EXPECT_THAT(paused.Pixel(Width / 20 + 1, 9), IsColor(0.9f, 0.9f, 0.9f));
    EXPECT_THAT(paused.Pixel(Width - Width / 20 - 2, 9), IsColor(0.25f, 0.25f, 0.25f));
    press(KeyCode::Escape);
    EXPECT_EQ(Client.Eval("#ended"), "1");

    // Minimal controls: a tap does nothing, the back key ends it.
    start("Minimal");
    tap();
    EXPECT_EQ(Client.Eval("#ended"), "0");
    press(KeyCode::Escape);
    EXPECT_EQ(Client.Eval("#ended"), "1");
    Client.Step();
    EXPECT_THAT(Look(), Shows(std::vector{Green, Green, Green, Magenta}));
}

TEST_F(FullScreenVideo, AVideoThatCannotBePlayedSaysWhyAndHandsTheScreenBack) {
    const std::string damaged = Client.Directory().Write("damaged.ogv", "not a video at all");
    for (const std::string& path : {damaged, Client.Directory() / "missing.ogv"}) {
        SCOPED_TRACE(path);
        EXPECT_THAT(Client.ErrorOf(fmt::format("play('{}')", path)),
                    AllOf(HasSubstr("PlayFullScreenVideo"), HasSubstr(path), HasSubstr("cannot be played")));
        Client.Step();
        EXPECT_THAT(Look(), Shows(std::vector{Green, Green, Green, Magenta}));
        EXPECT_EQ(Client.Eval("#ended"), "0");
    }
    // A fetch fails after the call: the screen is the background's meanwhile, and `done` hears why.
    Client.Run("play('http://127.0.0.1:9/intro.ogv')");
    Client.Step();
    EXPECT_THAT(Look(), Shows(std::vector{Blue, Blue, Blue, Blue}));
    ASSERT_TRUE(Client.StepUntil("#ended == 1"));
    EXPECT_THAT(Client.Eval("ended[1]"),
                AllOf(HasSubstr("127.0.0.1:9/intro.ogv"), HasSubstr("cannot be played")));
    Client.Step();
    EXPECT_THAT(Look(), Shows(std::vector{Green, Green, Green, Magenta}));
    Client.TakeErrors();
}

}  // namespace
}  // namespace qel::test
