#include "engine/world/input.h"
#include "support/picture.h"
#include "support/test_client.h"

#include <gtest/gtest.h>

namespace qel::test {
namespace {

void ShowWithTheGesture(TestClient& client) {
    for (int finger = 0; finger < 5; ++finger) {
        Input::Report::Finger(finger, TouchPhase::Began, {10, 10});
        client.Step();
    }
    Input::Report::Finger(4, TouchPhase::Ended, {10, 10});
    client.Step();
    for (int finger = 0; finger < 4; ++finger) Input::Report::Finger(finger, TouchPhase::Ended, {10, 10});
    client.Step();
}

/// The green pixels of the rate, in the top left corner of the screen.
int GreenInTheCorner() {
    const Picture screen = Picture::OfScreen();
    int green = 0;
    for (int y = screen.Height() - 60; y < screen.Height(); ++y) {
        for (int x = 0; x < std::min(screen.Width(), 300); ++x) {
            const Color pixel = screen.Pixel(x, y);
            green += pixel.g > 0.25f && pixel.g > 2 * pixel.r && pixel.g > 2 * pixel.b;
        }
    }
    return green;
}

TEST(FPSCounter, StillShowsAfterARestartWhetherShownThroughItOrShownAgain) {
    TestClient client;
    ShowWithTheGesture(client);
    client.Step(40);
    const int shown = GreenInTheCorner();
    EXPECT_GT(shown, 20);

    // The restart ends the main font; the counter takes the new one.
    client.Restart();
    client.Step(20);
    EXPECT_GT(GreenInTheCorner(), shown / 2);

    ShowWithTheGesture(client);
    EXPECT_EQ(GreenInTheCorner(), 0);
    client.Restart();
    ShowWithTheGesture(client);
    client.Step(20);
    EXPECT_GT(GreenInTheCorner(), shown / 2);
}

TEST(FPSCounter, ShowsTheRateInItsColourOnceTheGestureShowsIt) {
    TestClient client;
    EXPECT_EQ(client.Eval("SceneObject.Find('Qel/FPSCounter')"), "nil");  // hidden at first
    for (int finger = 0; finger < 5; ++finger) {
        Input::Report::Finger(finger, TouchPhase::Began, {10, 10});
        client.Step();
    }
    Input::Report::Finger(4, TouchPhase::Ended, {10, 10});
    client.Step();
    client.Step();
    client.Run("label = SceneObject.Find('Qel/FPSCounter/FPSLabel'):GetComponent(WidgetLabel)");
    // The first interval reaches back to the start, so it shows a low rate, in red.
    EXPECT_EQ(client.Eval("label.text:sub(1, 12), label.color.a, label.font ~= nil"),
              "[FF0000]FPS:, 0.5, true");
    client.Step(40);
    // The clock of the tests moves 0.02 s a frame.
    EXPECT_EQ(client.Eval("label.text"), "[00FF00]FPS: 50.00");
    EXPECT_EQ(client.Eval("label.processedText, label.width > 20"), "[00FF00]FPS: 50.00, true");
}

}  // namespace
}  // namespace qel::test
