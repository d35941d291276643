#include "engine/world/input.h"
#include "support/test_client.h"

#include <gtest/gtest.h>

namespace qel::test {
namespace {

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
