/*
 * Runs the built qel-player and qel-pack as separate processes and judges them by exit code,
 * output and error text. The tests first make a package, through the packer program or the Pack
 * helper, then start the player on it, mostly headless and with a data directory inside the
 * temporary one so that runs do not share saved state by accident. The last test opens packages in
 * this process instead, to try many altered copies quickly.
 */
#include "engine/assets/package.h"
#include "engine/base/files.h"
#include "support/mutation.h"
#include "support/process.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <csignal>

namespace qel::test {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

const std::string Player = BuildPath("qel-player"), Packer = BuildPath("qel-pack");

TEST(Player, RunsAFolderWithOnlyAMainScript) {
    const TempDirectory directory;
    directory.Write("game/src/main.lua", R"(
        function main() print(Time.FrameCount, QelUtils.GetTransLangCode(), QelDef.DataPath) end
        function OnAppQuit() print(Time.FrameCount, Time.UnscaledTime) end)");
    ASSERT_EQ(Process({Packer, directory / "game", directory / "out"}).Wait(), 0);
    // Without --data the player must derive its data path from XDG_DATA_HOME. Four frames of 0.25
    // seconds make the 1 that OnAppQuit prints as unscaled time.
    Process player({Player, directory / "out/game.pak", "--headless", "--frames", "4", "--step", "0.25",
                    "--lang", "ko_KR"},
                   {"XDG_DATA_HOME=" + directory.Path()});
    EXPECT_EQ(player.Wait(), 0) << player.Errors();
    // The / binds tighter than the +, so the path is joined before the strings are. The frame
    // count is already 1 in main and 4 at the quit.
    EXPECT_EQ(player.Output(), "1\tko_kr\t" + directory / "qel/com.example.game" + "\n4\t1\n");
}

// The headless player loads its graphics driver while the start goes on; the record of what the device can do
// still has the driver's answers, and the first frame draws.
TEST(Player, RecordsTheGraphicsDeviceThoughItsDriverLoadsMeanwhile) {
    const TempDirectory directory;
    // The script prints comparisons, since the values differ between devices. A record without
    // maxTextureSize would raise a Lua error at the >= and print no line.
    const std::string package = Pack(directory, {{"src/main.lua", R"(
        function main()
            local record = require('cjson').decode(QelUtils.DeviceInfo)
            print(record.graphicsDeviceName ~= '', record.maxTextureSize >= 2048, record.supportsComputeShaders)
            QelCo.WaitForEndOfFrame(function() print('drawn') end)
        end)"}});
    Process player({Player, package, "--headless", "--frames", "2", "--data", directory / "data"});
    EXPECT_EQ(player.Wait(), 0) << player.Errors();
    EXPECT_THAT(player.Output(), HasSubstr("true\ttrue\ttrue\ndrawn\n"));
}

TEST(Player, EveryWayOfQuittingSaves) {
    const TempDirectory directory;
    // The code in THEN runs after the count is printed. An empty THEN compiles to a function that
    // does nothing, so the game goes on until a signal ends it.
    const std::string package = Pack(directory, {{"src/main.lua", R"(
        function main() print('quits so far: ' .. Preferences.GetInt('quits')); loadstring(os.getenv('THEN'))() end
        function OnAppQuit() Preferences.SetInt('quits', Preferences.GetInt('quits') + 1) end)"}});
    // Signal 0 delivers nothing, so those three games have to end by their own code.
    const std::pair<std::string, int> ways[] = {
        {"", SIGINT}, {"", SIGTERM}, {"QelUtils.QuitGame()", 0}, {"os.exit()", 0}, {"Application.Quit()", 0}};
    // The runs share one data directory, so each checks the save of the one before: the run ended
    // by SIGTERM must first print 1, which the SIGINT run left behind.
    for (int quits = 0; const auto& [code, signal] : ways) {
        Process player({Player, package, "--headless", "--data", directory / "data"}, {"THEN=" + code});
        // Waiting for the line makes sure that main has run before the signal arrives.
        ASSERT_TRUE(player.WaitForOutput("quits so far: " + std::to_string(quits++))) << player.Errors();
        player.Signal(signal);
        EXPECT_EQ(player.Wait(), 0) << player.Errors();
    }
}

TEST(Player, RefusesBadInputInOneLine) {
    const TempDirectory directory;
    const std::string package = Pack(directory, {}), bytes = Files::Read(package);
    // The cut package loses its second half, and with it the directory that a zip archive keeps at
    // its end. A data path below the package cannot be created because the package is a plain
    // file. The packer is given its own output folder, which has no main script.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{Player}, "PACKAGE is required"},
        {{Player, package, "--frames", "many"}, "--frames"},
        {{Player, directory / "missing.pak"}, "missing.pak': No such file"},
        {{Player, directory.Write("cut.pak", bytes.substr(0, bytes.size() / 2))},
         "cut.pak': Not a zip archive"},
        {{Player, directory.Write("text.pak", "hello")}, "text.pak': Not a zip archive"},
        {{Player, package, "--headless", "--data", package + "/data"}, "cannot create the directory"},
        {{Packer, directory / "out", directory / "out"}, "src/main.lua: a game needs this file"},
    };
    for (const auto& [command, reason] : cases) {
        Process program(command);
        EXPECT_EQ(program.Wait(), 2) << reason;
        // MatchesRegex covers the whole error text, so a second line or a stack trace would fail
        // here.
        EXPECT_THAT(program.Errors(),
                    testing::AllOf(MatchesRegex("qel-[a-z]+: [^\n]*\n"), HasSubstr(reason)));
    }
    // This refusal comes earlier, as an exception from Pack, so no player is started.
    EXPECT_THAT(
        [&] {
            Pack(directory, {{"app.json", R"({"identifier": "../up"})"}});
        },
        testing::ThrowsMessage<Failure>(HasSubstr("\"identifier\" in app.json")));
}

TEST(Player, SaysThatAScriptInThePackageIsDamaged) {
    const TempDirectory directory;
    std::string bytes = Files::Read(Pack(directory, {{"src/main.lua", "print('sound')"}}));
    const std::string_view name = "assets/src/main.lua";
    // The first place with this name is the entry's local header, and its content follows.
    // Flipping one bit there leaves the directory at the end of the archive intact, so the package
    // still opens and the damage shows when the script is read.
    bytes[bytes.find(name) + name.size() + 3] ^= 1;
    Process player({Player, directory.Write("damaged.pak", bytes), "--headless", "--frames", "1", "--data",
                    directory / "data"});
    // A damaged script is reported but does not change the exit code.
    EXPECT_EQ(player.Wait(), 0);
    EXPECT_THAT(player.Errors(), HasSubstr("cannot read 'src/main.lua' in the package"));
}

TEST(Packages, MutatedOnesReadRightOrNotAtAll) {
    const TempDirectory directory;
    const std::string script(300, '-'), bytes = Files::Read(Pack(directory, {{"src/main.lua", script}}));
    // The constant seed gives the same 500 mutations on every run, so a failure can be repeated.
    std::mt19937 random(4);
    for (int i = 0; i < 500; ++i) {
        try {
            // Each round starts from the original bytes, so changes do not pile up. Wrong content
            // fails the test, as does an exception other than Failure.
            EXPECT_EQ(Package(directory.Write("mutated.pak", Mutate(bytes, random))).Read("src/main.lua"),
                      script);
        } catch (const Failure& failure) {
            EXPECT_THAT(failure.what(), HasSubstr("mutated.pak"));
        }
    }
}

}  // namespace
}  // namespace qel::test
