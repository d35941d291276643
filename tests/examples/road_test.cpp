/*
 * Packs a small game in several releases, serves the next one from a scripted CDN, and checks that
 * the game ends up on one whole release. The address reaches the game's Lua through the
 * environment variable ROAD_CDN, so it must be set before the game's main reads it. Most checks
 * wait for the Lua global `running`, which names the loaded scripts. A client that is to be
 * killed, or to leave only its data directory behind, runs in a child process.
 */
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "framework/ui/windows/ui_manager.h"
#include "support/disk_faults.h"
#include "support/process.h"
#include "support/scripted_server.h"
#include "support/test_client.h"

#include "framework/ui/windows/window_driver.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

const std::string Tale = "tales/tale.txt.bytes";

/// A game on the sample's road, in the release `version`, with two scripts that change between releases. Each
/// start that plays, as the sample's does once it has finished a staged update, adds the releases of those scripts
/// to the file "starts". The tale of 1.0.0 is in the package; later ones are lazy.
GameFiles Release(const std::string& version) {
    const std::string lazy = version == "1.0.0" ? "" : R"(, "lazy": ["tales/*"])";
    // A start that finishes an update leaves main empty and returns before it requires release or
    // banner, so it adds no line to "starts". When Road.Update returns true the routine ends
    // without setting `running`, so a client waiting for that global waits past the update.
    GameFiles files = {
        {"app.json", R"({"identifier": "com.example.road", "version": ")" + version + R"(")" + lazy + "}"},
        {"assets/tales/tale.txt", "tale of " + version},
        {"src/release.lua", "return { version = '" + version + "' }"},
        {"src/banner.lua", "return 'banner of " + version + "'"},
        {"src/main.lua", R"(
            local Road = require("road")
            if Road.FinishUpdate() then
                function main() end
                return
            end
            local seen = require("release").version .. " " .. require("banner")
            FileUtils.WriteFile("starts", FileUtils.ReadFileStringInData("starts") .. seen .. "\n")
            function main()
                Routine.Start(function()
                    if Road.Update(os.getenv("ROAD_CDN")) then return end
                    running = require("release").version .. ", " .. require("banner")
                end)
            end)"},
    };
    for (const char* script : {"road.lua", "await.lua", "protocol.lua"}) {
        files["src/" + std::string(script)] = Files::Read(SourcePath("examples/siege/src/") + script);
    }
    return files;
}

/// Serves the CDN tree of the next release; `tamper` replaces the body of the files whose path holds it.
void ServeNextRelease(ScriptedServer& server, const TempDirectory& directory,
                      const std::string& tamper = {}) {
    Pack(directory, Release("1.0.1"));
    const std::string cdn = directory / "out/cdn";
    for (const std::string& file : Files::ListTree(cdn)) {
        const std::string body = Files::Read(Files::Join(cdn, file));
        // An empty string is found in any path, so without the first test a call with no `tamper`
        // would spoil every file.
        server.Serve("/" + file,
                     !tamper.empty() && file.find(tamper) != std::string::npos ? "tampered" : body);
    }
    setenv("ROAD_CDN", server.Url("/").c_str(), true);
}

TEST(Road, UpdatesUnderTheLoadingWindowAndOffersARetryForACorruptFile) {
    ScriptedServer server;
    const TempDirectory next;
    ServeNextRelease(server, next, "banner");
    WindowClient client({.Files = Release("1.0.0")});
    ASSERT_TRUE(client.StepUntil([] { return UIManager::IsOpen("ui_alert"); }));
    // A single bad file must keep the whole update from taking effect: no new script in the data
    // and no ready mark.
    EXPECT_EQ(client.Eval("FileUtils.IsResInData('src/banner.lua'), FileUtils.IsFileInData('Update/ready')"),
              "false, false");
    client.TakeErrors();  // The tampered file's download.

    ServeNextRelease(server, next);
    client.Tap("ui_alert/dialog/btn_yes");
    ASSERT_TRUE(client.StepUntil("running ~= nil"));
    EXPECT_EQ(client.Eval("running"), "1.0.1, banner of 1.0.1");
    EXPECT_EQ(client.Eval("FileUtils.IsFileInData('Update/ready'), FileUtils.IsResInData('version.json')"),
              "false, true");

    // The tale became lazy: its record is of the new list, and the first load fetches it from there.
    const std::string record = "StreamPrefs.GetString(QelDef.LazyWebDownloadPrefix .. '" + Tale + "')";
    // The script picks the tale's entry from the new list and compares its md5 with the stored
    // record's, so a record of another text would give false.
    EXPECT_EQ(
        client.Run(
            "local cjson = require('cjson.safe') "
            "for _, entry in ipairs(cjson.decode(FileUtils.ReadResString('version.json')).resources) do "
            "if entry.path == '" +
            Tale + "' then return entry.type, entry.md5 == cjson.decode(" + record + ").md5 end end"),
        "4, true");
    // The callback stores false on failure too, which ends the wait, so a failed load shows in the
    // check below rather than as a timeout.
    client.Run("ResManager.TryLoadRes('" + Tale + "', function(ok) fetched = ok end)");
    ASSERT_TRUE(client.StepUntil("fetched ~= nil"));
    EXPECT_EQ(client.Eval("fetched, FileUtils.IsResInData('" + Tale +
                          "'), StreamPrefs.HasKey(QelDef.LazyWebDownloadPrefix .. '" + Tale + "')"),
              "true, true, false");
}

TEST(Road, KilledAnywhereItStartsAgainOnOneWholeRelease) {
    int step = 1;
    // Each pass sets its fault one step later, until one runs through without meeting it.
    for (bool struck = true; struck; ++step) {
        SCOPED_TRACE(step);
        const TempDirectory data;
        const bool survived = InChildProcess([&] {
            // A killed process runs no destructors, so its temporary directories are put inside
            // `data`, which the parent removes.
            setenv("TMPDIR", data.Path().c_str(), true);
            ScriptedServer server;
            const TempDirectory next;
            ServeNextRelease(server, next);
            TestClient client({.Files = Release("1.0.0"),
                               .DataDirectory = data / "data",
                               .RunFirstFrame = false,
                               .ShowWindows = true});
            // Armed after the client is built but before its first frame, which RunFirstFrame =
            // false holds back for the Step below.
            std::optional<DiskFault> fault(std::in_place, DiskFault::Kind::Kill, step);
            client.Step();
            client.StepUntil("running ~= nil");
            client.TakeErrors();
            if (!fault->Struck()) data.Write("untroubled", "");
        });
        // A child killed on its way leaves no "untroubled" file. If the faults up to step 40
        // strike, step 41 writes the file and ends the loop.
        struck = !survived || !Files::IsFile(data / "untroubled");
        InChildProcess([&] {
            ScriptedServer server;
            const TempDirectory next;
            ServeNextRelease(server, next);
            TestClient client(
                {.Files = Release("1.0.0"), .DataDirectory = data / "data", .ShowWindows = true});
            ASSERT_TRUE(client.StepUntil("running ~= nil"));
            EXPECT_EQ(client.Eval("running"), "1.0.1, banner of 1.0.1");
            client.TakeErrors();
        });
        // No start, also none that was cut short, saw the scripts of two releases.
        const std::string starts = Files::Read(data / "data/starts");
        // The piece after the last newline is empty, hence the empty string; a mix such as "1.0.1
        // banner of 1.0.0" matches none.
        for (const std::string_view start : Text::Split(starts, "\n")) {
            EXPECT_THAT(std::string(start),
                        testing::AnyOf("", "1.0.0 banner of 1.0.0", "1.0.1 banner of 1.0.1"));
        }
        ASSERT_LT(step, 200);
    }
    // The loop adds one after its last pass: leaving with 6 means that steps 1 to 4 struck and 5
    // did not.
    EXPECT_GT(step, 5);
}

TEST(Road, AStartDropsAStagedUpdateThatIsDamagedOrIncomplete) {
    // The first list is cut off in the middle of its JSON; the second parses but names a banner
    // that was never staged.
    const std::pair<std::string, std::string> cases[] = {
        {"Update/version.json", "{\"resources\": "},
        {"Update/version.json", R"({"resources": [{"path": "src/banner.lua", "md5": "ff", "type": 1}]})"},
    };
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(text);
        const TempDirectory data;
        data.Write(file, text);
        data.Write("Update/ready", "");
        InChildProcess([&] {
            setenv("ROAD_CDN", "http://127.0.0.1:1/", true);
            TestClient client({.Files = Release("1.0.0"), .DataDirectory = data.Path()});
            // Checked without further steps, so the drop has to happen while the client starts.
            EXPECT_EQ(
                client.Eval("FileUtils.IsFileInData('Update/ready'), FileUtils.IsResInData('version.json'), "
                            "require('banner')"),
                "false, false, banner of 1.0.0");
            EXPECT_THAT(client.TakeErrors(),
                        testing::Contains(testing::HasSubstr("The staged update is dropped")));
        });
    }
}

TEST(Road, ANewerPackageClearsTheScriptsOfTheLastUpdate) {
    const TempDirectory data;
    InChildProcess([&] {
        ScriptedServer server;
        const TempDirectory next;
        ServeNextRelease(server, next);
        TestClient client({.Files = Release("1.0.0"), .DataDirectory = data.Path(), .ShowWindows = true});
        ASSERT_TRUE(client.StepUntil("running ~= nil"));
        EXPECT_EQ(client.Eval("running"), "1.0.1, banner of 1.0.1");
    });
    // A package of 1.0.2 with the CDN gone: its own scripts, and none of the downloads.
    setenv("ROAD_CDN", "http://127.0.0.1:1/", true);
    GameFiles newer = Release("1.0.2");
    // This main does not call the road's scripts, so the old downloads must go without their help.
    newer["src/main.lua"] =
        "function main() running = require('release').version .. ', ' .. require('banner') end";
    TestClient client({.Files = newer, .DataDirectory = data.Path()});
    EXPECT_EQ(client.Eval("running, FileUtils.IsResInData('src/banner.lua')"),
              "1.0.2, banner of 1.0.2, false");
}

}  // namespace
}  // namespace qel::test
