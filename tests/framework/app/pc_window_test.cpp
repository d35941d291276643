/*
 * Drives the window sizing of a PC client through the stored preferences and the flags on QelApp.
 * A case writes the preferences, raises a flag, steps one frame, and then reads the screen, the
 * log and the preference written back. The client whose getSdkResult answer is "1" counts as a
 * horizontal PC. The client without that answer leaves both the flag and the window as they were.
 */
#include "engine/base/preferences.h"
#include "engine/host/screen.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

std::string Window() {
    return fmt::format("{}x{}{}", Screen::Width(), Screen::Height(), Screen::IsFullScreen() ? " full" : "");
}

TEST(PcWindow, TakesTheStoredSizeWithinTheLargestWindow) {
    TestClient client({.Answers = {{"getSdkResult", std::string("1")}}});
    EXPECT_EQ(client.Eval("QelApp.IsDesktopOrAndroidOnPC(), QelApp.IsPcHorizontal()"), "true, true");
    EXPECT_EQ(Window(), "1920x1080");
    EXPECT_THAT(client.TakeLog(), Contains("QelApp change horizontal start"));

    // Height 0 stands for a missing height key. Size is then the window's height, and the width is
    // 9/16 of it, cut to a whole number: 1080 gives 607 and 540 gives 303.
    const struct {
        int Size, Height, Full;
        std::string Window, Line;
        int StoredSize;
    } cases[] = {
        {2560, 1440, 0, "1920x1080", "===width over limit===1920,1080", 1920},
        {1920, 1200, 0, "1728x1080", "===height over limit===1728,1080", 1728},
        {2560, 1440, 1, "2560x1440 full", "===resolution horizontal===2560,1440", 2560},
        {1080, 0, 0, "607x1080", "===Screenmanager Screen:607x1080  1x1080===", 1080},
        {540, 0, 1, "303x540 full", "===Screenmanager Screen:303x540  0.5x540===", 540},
    };
    // A window that is not full screen must fit in 1920x1080 and keeps its shape: 1920x1200
    // becomes 1920 * 1080 / 1200 = 1728 wide. Full screen has no such limit here, so 2560x1440
    // stays.
    for (const auto& test : cases) {
        Preferences::SetInt("__PC_SOLUTION__", test.Size);
        Preferences::SetInt("__PC_SOLUTION_HEIGHT__", test.Height);
        Preferences::SetInt("__PC_SOLUTION_FULL__", test.Full);
        if (test.Height == 0) Preferences::DeleteKey("__PC_SOLUTION_HEIGHT__");
        client.Run("QelApp.NeedRefreshSolution = true");
        client.Step();
        EXPECT_EQ(Window(), test.Window);
        EXPECT_THAT(client.TakeLog(), Contains(test.Line));
        EXPECT_EQ(Preferences::GetInt("__PC_SOLUTION__"), test.StoredSize);
    }

    client.Run("QelApp.ScreenSizeError, QelApp.NeedRefreshSolution = true, true");
    client.Step();
    // One step serves the size error alone; the refresh asked for at the same time is still
    // pending after it.
    EXPECT_EQ(client.Eval("QelApp.ScreenSizeError, QelApp.NeedRefreshSolution"), "false, true");

    Preferences::SetInt("__PC_SOLUTION__", INT32_MIN);
    client.Restart();
    EXPECT_THAT(client.TakeErrors(), SizeIs(1));
    EXPECT_EQ(client.Eval("type(main)"), "function");
    EXPECT_THAT(client.Native.TakeCalls("getSdkResult"), SizeIs(1));
}

TEST(PcWindow, APhoneLeavesTheRequestsAlone) {
    TestClient client;
    const std::string before = Window();
    client.Run("Preferences.SetInt('__PC_SOLUTION_HEIGHT__', 600); QelApp.ScreenSizeError = true");
    client.Step();
    EXPECT_EQ(client.Eval("QelApp.IsPcHorizontal(), QelApp.ScreenSizeError"), "false, true");
    EXPECT_EQ(Window(), before);
}

}  // namespace
}  // namespace qel::test
