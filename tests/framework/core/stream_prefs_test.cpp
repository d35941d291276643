/*
 * Checks StreamPrefs, the Lua store kept in a file of its own, and its relation to the engine's
 * Preferences. Scripts change the store through a TestClient, and the tests then decode the file
 * on disk to see what was really saved. The later tests damage the file, make the disk fail at
 * successive steps, or kill a whole player process. After each of these the file must be either a
 * whole table or the untouched damaged one.
 */
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/world/application.h"
#include "framework/core/preference_file.h"
#include "support/disk_faults.h"
#include "support/process.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <csignal>

namespace qel::test {
namespace {

using namespace testing;

// Without a file the store starts switched off, so tests that begin with an empty directory need
// this first.
constexpr const char* SwitchOn = "StreamPrefs.Enabled = true; StreamPrefs.Load()";

std::string MixedFile() {
    return Files::Read(SourcePath("tests/data/prefs/mixed.bin"));
}

TEST(StreamPrefs, StartsFromItsFileAndKeepsTheTypesApart) {
    const TempDirectory data;
    // The file must be there before the client starts, because its presence is what switches the
    // store on.
    data.Write("StreamPrefs/Data", MixedFile());
    TestClient client({.DataDirectory = data.Path()});
    client.Run("P = StreamPrefs");
    EXPECT_EQ(client.Eval("P.Enabled, QelApp.IsNewPackage, table.concat(P.Keys, ' ', 1, 6)"),
              "true, false, __version__ gold volume name absent again");
    // 'absent' exists with a null text, so the result is nil; the default is for keys that do not
    // exist.
    EXPECT_EQ(client.Eval("P.GetInt('gold'), P.GetFloat('volume'), P.GetString('absent', 'default')"),
              "-1500, 0.25, nil");
    // Keys are case-sensitive. A text default that is left out counts as empty, while an explicit
    // nil is returned as nil.
    EXPECT_EQ(client.Eval("P.GetInt('Gold', 7), P.GetFloat('x'), P.GetString('x'), P.GetString('x', nil)"),
              "7, 0, , nil");
    EXPECT_THAT(client.ErrorOf("P.GetFloat('gold')"), HasSubstr("'gold' is an integer, not a float"));
    EXPECT_THAT(client.ErrorOf("P.GetInt('absent')"), HasSubstr("'absent' is a string, not an integer"));

    client.Run("P.SetString('gold', 'none left')");
    // A second plain Load gives false and keeps unsaved changes. With true as its second argument
    // it reads the file again, which brings back the integer.
    EXPECT_EQ(client.Eval("P.Load(), P.GetString('gold')"), "false, none left");
    EXPECT_EQ(client.Eval("P.Load('', true), P.GetInt('gold')"), "true, -1500");
}

TEST(StreamPrefs, TheEnginesStoreIsReachedWhileOffOrOnRequest) {
    TestClient client;
    // While the store is off, these calls go to the engine's store, where even an empty key is
    // accepted.
    client.Run("P = StreamPrefs; P.SetString('old', 'o'); P.SetInt('n', 3); P.SetString('', 'off')");
    EXPECT_EQ(client.Eval("QelApp.IsNewPackage, P.Load(), #P.Keys, P.GetInt('n'), Preferences.GetString('')"),
              "true, false, 0, 3, off");

    // Once it is on, writes with an empty or nil key are dropped in both stores, even with the
    // extra true. DeleteKey without that argument leaves the engine's 'old' in place.
    client.Run("P.Enabled = true; P.SetString('', 'on', true); P.SetInt(nil, 1); P.DeleteKey('old')");
    EXPECT_EQ(client.Eval("#P.Keys, Preferences.GetString(''), P.HasKey('old'), P.HasKey('old', true)"),
              "0, off, false, true");
    EXPECT_EQ(client.Eval("P.GetString('old', 'd'), P.GetString('old', 'd', true), P.GetInt('n')"),
              "d, o, 0");

    // The true makes SetString write to both stores. No Load has yet given the store a path, so
    // Save has nowhere to write and must not flush the engine's store either.
    client.Run("P.SetString('both', 'saved nowhere', true); P.Save(true)");
    EXPECT_THAT(client.TakeLog(), Contains("Save StreamPrefs Fail!(Empty path)"));
    const std::string engineStore = client.DataPath("Preferences.bin");
    EXPECT_FALSE(Files::IsFile(engineStore) && Files::Read(engineStore).find("nowhere") != std::string::npos);

    // Nothing is there to load, but the path is remembered, and Save then creates the missing
    // folder and the file.
    EXPECT_EQ(client.Eval("P.Load(QelDef.DataPath .. '/new/place')"), "false");
    client.Run("P.Save(); P.DeleteAll()");
    // DeleteAll empties the table in memory; the saved file still has its one entry, and the
    // engine's 'both' remains.
    EXPECT_EQ(PreferenceFile::Decode(Files::Read(client.DataPath("new/place"))).Size(), 1u);
    EXPECT_EQ(client.Eval("P.HasStreamPrefsData(), P.HasKey('both'), P.HasKey('both', true)"),
              "false, false, true");
}

TEST(StreamPrefs, IsSavedOnPausingAndQuittingWithWhatTheScriptsStoreThen) {
    TestClient client;
    client.Run(SwitchOn);
    client.Run("function OnAppPause(paused) StreamPrefs.SetInt(tostring(paused), 1) end "
               "function OnAppQuit() StreamPrefs.SetInt('quit', 1) end");
    const auto saved = [&] {
        return PreferenceFile::Decode(Files::Read(client.DataPath("StreamPrefs/Data"))).Size();
    };
    // The script's hook runs before the save, so the file already has the key "true". Resuming
    // stores "false" without saving, which is why the count stays at 1 until quitting writes all
    // three keys.
    Application::SetPaused(true);
    EXPECT_EQ(saved(), 1u);
    Application::SetPaused(false);
    EXPECT_EQ(saved(), 1u);
    client.Quit();
    EXPECT_EQ(saved(), 3u);
}

TEST(StreamPrefs, ADamagedFileSwitchesTheStoreOffAndStaysOnDisk) {
    const TempDirectory data;
    // The cut must fall inside the sample, or nothing would be damaged.
    const std::string damaged = MixedFile().substr(0, 1400);
    const std::string path = data.Write("StreamPrefs/Data", damaged);
    TestClient client({.DataDirectory = data.Path()});
    EXPECT_THAT(client.TakeErrors(), ElementsAre(AllOf(HasSubstr("[StreamPrefs.Load]"), HasSubstr(path))));
    EXPECT_THAT(client.TakeLog(), Contains("Load StreamPrefs failed!"));
    // With the store off, neither this Save nor the one on quitting may touch the file.
    client.Run("assert(not StreamPrefs.Enabled); StreamPrefs.SetInt('gold', 1); StreamPrefs.Save()");
    client.Quit();
    EXPECT_EQ(Files::Read(path), damaged);
}

TEST(StreamPrefs, AFileThatDidNotLoadIsKeptWhenAScriptSavesOverIt) {
    const TempDirectory data;
    const std::string damaged = MixedFile().substr(0, 1400);
    const std::string path = data.Write("StreamPrefs/Data", damaged);
    TestClient client({.DataDirectory = data.Path()});
    EXPECT_THAT(client.TakeErrors(), SizeIs(1));
    client.Run(SwitchOn);
    // The first save moves the damaged file aside. The second must not put the good file over that
    // copy.
    client.Run("StreamPrefs.SetInt('gold', 1); assert(StreamPrefs.Save() and StreamPrefs.Save())");
    EXPECT_EQ(Files::Read(path + ".damaged"), damaged);
    EXPECT_EQ(client.Eval("StreamPrefs.Load('', true), StreamPrefs.GetInt('gold')"), "true, 1");
}

TEST(StreamPrefs, ASaveThatFailsAtAnyStepLeavesAWholeTableAndSaysWhich) {
    TestClient client;
    client.Run(SwitchOn);
    client.Run("StreamPrefs.SetInt('step', 0); StreamPrefs.Save()");
    bool struck = true;
    // Each round places the fault one step later, until a save finishes without meeting it. A
    // failed save must leave the value of the last one that succeeded: if rounds 1 and 2 fail, the
    // file still says 0.
    for (int32_t step = 1, saved = 0; struck; ++step) {
        const DiskFault fault(DiskFault::Kind::Full, step);
        const bool done = client.Run(fmt::format("StreamPrefs.SetInt('step', {}) return StreamPrefs.Save()",
                                                 step)) == "true";
        struck = fault.Struck();
        if (done) saved = step;
        // A failed save reports exactly one error, a successful one none.
        EXPECT_EQ(client.TakeErrors().size(), done ? 0u : 1u);
        const auto table = PreferenceFile::Decode(Files::Read(client.DataPath("StreamPrefs/Data")));
        EXPECT_EQ(std::get<int32_t>(*table.Find("step")), saved);
    }
}

TEST(StreamPrefs, APlayerKilledInALoopOfSavesStartsAgainWithAWholeTable) {
    const TempDirectory directory;
    // Each save gives all 2000 keys and "round" the same number, so a file mixed from two saves
    // fails the assert at the next start. The error hook then exits before "saving" is printed,
    // and the wait for that word fails. "saving" follows the first finished save, so from the
    // second run on the player must find a whole table.
    const std::string package = Pack(directory, {{"src/main.lua", R"(
        function main()
            local round = StreamPrefs.GetInt("round")
            assert(StreamPrefs.Enabled == StreamPrefs.HasStreamPrefsData())
            for i = 1, round > 0 and 2000 or 0 do assert(StreamPrefs.GetInt("key" .. i) == round) end
            print(round > 0 and "whole" or "new")
            StreamPrefs.Enabled = true
            StreamPrefs.Load()
            for saves = 1, math.huge do
                for i = 1, 2000 do StreamPrefs.SetInt("key" .. i, round + saves) end
                StreamPrefs.SetInt("round", round + saves)
                StreamPrefs.Save()
                if saves == 1 then print("saving") end
            end
        end
        function __G__TRACKBACK_ERROR__() os.exit(1) end)"}});
    for (int run = 0; run < 12; ++run) {
        Process player({BuildPath("qel-player"), package, "--headless", "--data", directory / "data"});
        ASSERT_TRUE(player.WaitForOutput("saving")) << player.Errors();
        EXPECT_THAT(player.Output(), StartsWith(run > 0 ? "whole" : "new"));
        usleep(run * 700);  // Spreads the kills over the phases of a save.
        // SIGKILL cannot be caught, so no save on quitting can repair the file. Wait makes sure
        // the process is gone before the next one opens the same directory.
        player.Signal(SIGKILL);
        player.Wait();
    }
}

TEST(StreamPrefs, AVersionRecordIsReadOrDeleted) {
    TestClient client;
    client.Run(SwitchOn);
    // res, md5 and size are required, and type may be missing. Numbers and numeric texts are
    // converted, so 12 becomes a text and "3" a number. Any other record gives false with empty
    // results, and its key is deleted.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"res": "a", "md5": "b", "size": 3, "type": 4})", "true, a, b, 3, true"},
        {R"({"res": 12, "md5": "b", "size": "3"})", "true, 12, b, 3, true"},
        {R"({"res": "a", "md5": "b"})", "false, , , 0, false"},
        {R"({"res": "a", "md5": null, "size": 3})", "false, , , 0, false"},
        {R"({"res": )", "false, , , 0, false"},
    };
    for (const auto& [record, expected] : cases) {
        // The long brackets let the JSON keep its quotes without escapes.
        EXPECT_EQ(
            client.Run("StreamPrefs.SetString('k', [[" + record + "]])" +
                       "local ok, res, md5, size = StreamPrefs.CheckOutVersionPrefs('k', nil, nil, nil) "
                       "return ok, res, md5, size, StreamPrefs.HasKey('k')"),
            expected);
    }
}

}  // namespace
}  // namespace qel::test
