/*
 * Runs the player in a real window on an Xvfb display, drives it with xdotool, and checks the
 * lines that the game script prints and the pixels that the display holds. Windowed starts the
 * display server first, then the player, and waits for the third frame before a test begins. Do
 * sends actions and waits for the game's answer, while ComesToShow waits for a picture. The last
 * test needs no display and turns the screen of a TestClient.
 */
#include "engine/base/files.h"
#include "engine/base/image.h"
#include "engine/base/text.h"
#include "engine/world/input.h"
#include "support/process.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <csignal>

namespace qel::test {
namespace {

// The display, the window and the pixel arithmetic share this size, so the window covers the
// display exactly and its pixels can be compared from the first to the last.
constexpr int Width = 200, Height = 120;

/// A lit, lopsided scene, and a line for each thing that the user does.
const GameFiles Game = {{"src/main.lua", R"(
    function main()
        UIManager.Close('ui_loading')
        local camera = QelUtils.CreateCamera('camera', 'MainCamera')
        camera:SetLocalPosition(-0.8, -0.5, -3)
        SceneObject.CreatePrimitive(PrimitiveType.Cube):SetLocalEulerAngles(20, 30, 0)
        local ui = WidgetTools.CreateUI(nil)
        local field = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), '', 1).SceneObject:AddComponent(WidgetInput)
        field.isSupportArabic = true
        field.onSubmit = function() print('submitted ' .. field.value) end
        local width
        UpdateBeat:Add(function()
            if Screen.Width ~= width then width = Screen.Width; print('size ' .. width .. 'x' .. Screen.Height) end
            if Time.FrameCount == 3 then print('shown') end
            for _, touch in ipairs(Input.Touches) do
                if touch.Phase ~= TouchPhase.Stationary then print('touch ' .. touch.Phase .. ' ' .. tostring(touch.Position)) end
            end
            if Input.Text ~= '' then print('typed ' .. Input.Text .. ' ' .. tostring(Input.WasKeyPressed(KeyCode.Q))) end
            if Input.MouseScrollDelta.y > 0 then Clipboard.SetText('wheel'); print(Clipboard.GetText()) end
            if Input.WasKeyPressed(KeyCode.F2) then Screen.Brightness = 0 end
            if Input.WasKeyPressed(KeyCode.F4) then field.isSelected = true; print('selected') end
            if Input.WasKeyPressed(KeyCode.F3) then
                local corner = Texture2D.New(1, 1)
                corner:ReadPixels(Rect.New(0, 0, 1, 1))
                print(corner:GetPixel(0, 0).b > 0.4 and 'reads the sky' or 'reads the dark')
            end
        end)
    end)"}};

/// The real player in a window that fills a virtual display.
class Windowed : public testing::Test {
protected:
    void SetUp() override {
        // With -displayfd 1 the server picks a free display and writes its number and a newline to
        // its output once it accepts clients.
        ASSERT_TRUE(server.WaitForOutput("\n")) << server.Errors();
        display = "DISPLAY=:" + std::string(Text::Trim(server.Output()));
        // The null driver lets the player start on a machine without a sound device.
        player.emplace(Command({}), std::vector<std::string>{display, "ALSOFT_DRIVERS=null"});
        ASSERT_TRUE(player->WaitForOutput("shown")) << player->Errors();
    }

    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no player yet.
        if (player) player->Signal(SIGTERM);
        EXPECT_EQ(player ? player->Wait() : 0, 0) << player->Errors();
        // The server goes last, since the player would lose its display before it could quit in
        // order.
        server.Signal(SIGTERM);
        server.Wait();
    }

    std::vector<std::string> Command(std::vector<std::string> options) const {
        // The program and the common options go in front, so the headless run and the windowed one
        // differ just by what the caller adds.
        options.insert(options.begin(), {BuildPath("qel-player"), package, "--data", directory / "data",
                                         "--size", fmt::format("{}x{}", Width, Height)});
        return options;
    }

    /// Acts on the window, and waits for the game to say so.
    void Do(std::string_view actions, std::string_view expected) {
        std::vector<std::string> command = {"xdotool", "search", "--name", "^Qel$"};
        // The words follow the search in one xdotool command and act on the window it found. They
        // are split at spaces, so no argument can contain one.
        for (const std::string_view word : Text::Split(actions, " ")) command.emplace_back(word);
        ASSERT_EQ(Process(command, {display}).Wait(), 0) << actions;
        EXPECT_TRUE(player->WaitForOutput(expected)) << actions << " gave " << player->Output();
    }

    /// The display's pixels as RGBA. They end its dump file, as blue, green, red and a spare byte.
    std::vector<uint8_t> Displayed() const {
        const std::string dump = Files::Read(directory / "Xvfb_screen0");
        // Counting back from the end spares reading the header: the pixels are the last 200 * 120
        // * 4 = 96000 bytes. The fourth byte becomes 255 to equal the alpha of a decoded
        // screenshot.
        std::vector<uint8_t> pixels(dump.end() - Width * Height * 4, dump.end());
        for (size_t i = 0; i < pixels.size(); i += 4)
            std::swap(pixels[i], pixels[i + 2]), pixels[i + 3] = 255;
        return pixels;
    }

    /// The display takes a frame over in its own time.
    bool ComesToShow(const std::vector<uint8_t>& pixels) const {
        // The match must be exact, so this polls until the pixels agree or a minute has passed,
        // then looks once more for the result.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (Displayed() != pixels && std::chrono::steady_clock::now() < deadline) sched_yield();
        return Displayed() == pixels;
    }

    // The order of these members matters: the package and the server's dump file lie in the
    // directory, so it is made first and destroyed last.
    const TempDirectory directory;
    const std::string package = Pack(directory, Game);
    Process server{{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-fbdir", directory.Path(),
                    "-screen", "0", fmt::format("{}x{}x24", Width, Height)}};
    std::string display;
    // Stays empty until SetUp knows the display's number, which the player needs in its
    // environment.
    std::optional<Process> player;
};

TEST_F(Windowed, ShowsTheSamePictureAsAHeadlessRun) {
    Process headless(Command({"--headless", "--frames", "3", "--screenshot", directory / "headless.png"}));
    ASSERT_EQ(headless.Wait(), 0) << headless.Errors();
    Image picture = Image::Decode(Files::Read(directory / "headless.png"));
    const auto red = [&](int x, int y) { return picture.Pixels.at((y * Width + x) * 4); };
    // The two points lie 28 pixels right and left of the middle and 18 above it. Their difference
    // rules out an even picture, in which a mirrored image could pass.
    ASSERT_NE(red(128, 42), red(72, 42)) << "the cube stands to the upper right";
    EXPECT_TRUE(ComesToShow(picture.Pixels));

    // Key events with --window 0 go to the focused window, hence windowfocus first. F2 sets the
    // brightness to 0 and prints nothing, so there is no text to wait for.
    Do("windowfocus --sync key --window 0 F2", "");
    for (size_t i = 0; i < picture.Pixels.size(); ++i) picture.Pixels[i] = i % 4 == 3 ? 255 : 0;
    EXPECT_TRUE(ComesToShow(picture.Pixels));
    // The expected text fits both answers, so Do returns with either and the next line tells which
    // it was. The brightness darkens the display but not what the game reads back.
    Do("key --window 0 F3", "reads the");
    EXPECT_THAT(player->Output(), testing::HasSubstr("reads the sky"));
}

TEST_F(Windowed, PassesOnTheMouseTheKeyboardAndItsSize) {
    // X counts y down from the top and the game counts up from the bottom: 120 - 1 - 19 = 100. The
    // button stays down across the next call, which makes the move a drag.
    Do("windowfocus --sync mousemove 30 19 mousedown --window 0 1", "touch 0 (30, 100)\n");
    Do("mousemove 50 19", "touch 1 (50, 100)\n");
    Do("mouseup --window 0 1", "touch 3 (50, 100)\n");
    Do("key --window 0 shift+q", "typed Q true\n");
    // Button 4 is the wheel turned up. The game answers with text that it has put on the clipboard
    // and read back, so this covers the clipboard too.
    Do("click --window 0 4", "wheel\n");
    Do("windowsize 150 90", "size 150x90\n");
}

TEST_F(Windowed, TypesIntoAnArabicFieldWithTheEnginesKeyboard) {
    Do("windowfocus --sync key --window 0 F4", "selected\n");
    // Letters may share a frame or come one by one. Both 'typed gate false' and 'typed e false'
    // end in the expected text, which therefore waits for the last letter.
    Do("type --window 0 gate", "e false\n");
    // BackSpace takes the e off 'gate' before Return submits the rest.
    Do("key --window 0 BackSpace Return", "submitted gat\n");
}

TEST(Screen, TurnsWithItsOrientation) {
    TestClient client;
    EXPECT_EQ(
        client.Run(
            "Screen.Orientation = ScreenOrientation.Landscape return Screen.SafeArea, Screen.NeverSleeps"),
        "(0, 0, 1280, 720), true");
    // The device is upright now, but the orientation set above holds the screen in landscape.
    Input::Report::Orientation(DeviceOrientation::Portrait);
    client.Step();
    // Automatic rotation takes effect with the next step, so the width is still 1280 here and
    // becomes 720 after it.
    EXPECT_EQ(client.Run("Screen.Orientation = ScreenOrientation.AutoRotation return Screen.Width"), "1280");
    client.Step();
    EXPECT_EQ(client.Eval("Screen.Width"), "720");
}

}  // namespace
}  // namespace qel::test
