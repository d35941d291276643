/*
 * Reports one finger change per frame and checks that five fingers going down leave the frame rate
 * display off, that lifting index 4 turns it on, and that lifting index 3 changes nothing.
 */
#include "engine/world/input.h"
#include "support/test_client.h"

#include <gtest/gtest.h>

namespace qel::test {
namespace {

TEST(Root, TheFifthFingerTogglesTheFrameRateDisplay) {
    TestClient client;
    const auto touch = [&](int finger, TouchPhase phase) {
        Input::Report::Finger(finger, phase, {10, 10});
        client.Step();
        return client.Eval("QelApp.ShowFps");
    };
    for (int finger = 0; finger < 5; ++finger) EXPECT_EQ(touch(finger, TouchPhase::Began), "false");
    EXPECT_EQ(touch(4, TouchPhase::Ended), "true");
    EXPECT_EQ(touch(3, TouchPhase::Ended), "true");
}

}  // namespace
}  // namespace qel::test
