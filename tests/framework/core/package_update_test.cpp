/*
 * Tests what happens to downloaded files and stored flags when the game starts from another
 * package. Installation lays out the data directory of version 1.2.9, PackageClient puts a new
 * resource list into the package, and the upgrade runs in the first Step. It compares the two
 * lists, deletes stale downloads and records bundles to be fetched later. Many cases run in child
 * processes, because preferences are static state and some faults kill the process. What the
 * parent learns from a child has to pass through files.
 */
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/preferences.h"
#include "framework/core/preference_file.h"
#include "framework/core/stream_prefs.h"
#include "support/disk_faults.h"
#include "support/process.h"
#include "support/scripted_server.h"
#include "support/test_client.h"

#include <gmock/gmock.h>
#include <zip.h>

namespace qel::test {
namespace {

using namespace testing;

const std::string Hot = "Bundles/Android/";

// One entry per case. "same" appears twice, and its first hash differs from the new one just in
// letter case, so it must count as unchanged. "pending" has a download record but no file.
constexpr std::string_view OldList = R"({"resources": [
    {"path": "same", "md5": "AA", "type": 0}, {"path": "same", "md5": "ignored", "type": 0},
    {"path": "changed", "md5": "01", "type": 0}, {"path": "web", "md5": "01", "type": 4},
    {"path": "lua", "md5": "aa", "type": 2}, {"path": "lz4", "md5": "aa", "type": 3},
    {"path": "pending", "md5": "aa", "type": 4, "res": "p", "size": 1}]})";

// "changed" and "web" get new hashes and "added" is new; the others keep theirs. In the records
// expected below, type 4 goes with web, 3 with lz4 and 2 with lua.
constexpr std::string_view NewList = R"({"resources": [
    {"path": "same", "md5": "aa", "type": 0}, {"path": "changed", "md5": "02", "type": 0},
    {"path": "web", "md5": "02", "type": 4, "res": "w", "size": 5}, {"path": "added", "md5": "03", "type": 3},
    {"path": "lua", "md5": "aa", "type": 2}, {"path": "lz4", "md5": "aa", "type": 3},
    {"path": "pending", "md5": "aa", "type": 4, "res": "p", "size": 1}]})";

/// A data directory as version 1.2.9 left it.
struct Installation : TempDirectory {
    explicit Installation(bool withPreferenceFile, const std::map<std::string, std::string>& changes = {}) {
        // With version.json these make the seven files the tests count. The last two are in
        // neither list.
        for (const char* name : {"same", "changed", "web", "lua", "src/old.lua", "sdkchat/a/page"}) {
            Write(Hot + name, "downloaded");
        }
        Write(Hot + "version.json", OldList);
        Write("__tmp__res__/part", "");
        // The presence of this file decides whether the upgrade uses StreamPrefs or stays with
        // Preferences.
        if (withPreferenceFile) Write("StreamPrefs/Data", PreferenceFile::Encode({}));

        Preferences::Open(*this / "Preferences.bin");
        for (const char* key : {"__version__", "__tmp__version__", "__aabflag__", "__bundleflag__"}) {
            Preferences::SetString(key, "1.2.9");
        }
        // Upper case on purpose: the architecture must be compared without regard to case, or the
        // same device would seem to have changed.
        Preferences::SetString("__currarch__", "ARM64");
        Preferences::SetInt("__IS__UPDATING__", 1);
        Preferences::SetString("__lazy_web_download__pending", R"({"md5": "aa"})");
        // The changes come last so that they can replace the values set above.
        for (const auto& [key, value] : changes) Preferences::SetString(key, value);
        Preferences::Save();
    }

    std::vector<std::string> HotFiles() const { return Files::ListTree(*this / Hot); }
    bool IsUpdated() const { return Files::Read(*this / Hot + "version.json") == NewList; }
};

/// A client of the package `version`, just before its first frame.
struct PackageClient : TestClient {
    PackageClient(const TempDirectory& data, const std::string& version, std::string_view list = NewList)
        : TestClient({.Files = {{"app.json", R"({"version": ")" + version + "\"}"}},
                      .DataDirectory = data.Path(),
                      .RunFirstFrame = false}) {
        // The list has to be in the package before the first frame, which reads it; RunFirstFrame
        // is off for that reason.
        zip_t* archive = zip_open((Directory() / "out/game.pak").c_str(), 0, nullptr);
        // The 0 at the end of zip_source_buffer leaves the buffer with the caller. The data is
        // read in zip_close, so it must stay alive until then.
        zip_file_add(archive, ("assets/" + Hot + "version.json").c_str(),
                     zip_source_buffer(archive, list.data(), list.size(), 0), ZIP_FL_OVERWRITE);
        EXPECT_EQ(zip_close(archive), 0);
    }
};

Json Record(const std::string& key) {
    // A missing key reads as "null", so IsNull below means that there is no record.
    return Json::Parse(StreamPrefs::GetString(key, "null").value());
}

void ExpectUpgraded(const Installation& data, bool withPreferenceFile) {
    // "changed" and "web" go because their hashes differ, and the two unlisted files go as well.
    EXPECT_THAT(data.HotFiles(), ElementsAre("lua", "same", "version.json"));
    EXPECT_TRUE(data.IsUpdated());
    EXPECT_FALSE(Files::IsDirectory(data / "__tmp__res__"));
    EXPECT_EQ(Record("__lazy_web_download__web").ToString(),
              R"({"path":"web","md5":"02","type":4,"res":"w","size":5,"version":"1.2.10"})");
    EXPECT_TRUE(Record("__lazy_lz4_download__added").IsObject());
    // "lua" gets a record although its hash is unchanged, while "lz4", equally unchanged, gets
    // none.
    EXPECT_TRUE(Record("__lazy_lua_download__lua").IsObject());
    EXPECT_TRUE(Record("__lazy_lz4_download__lz4").IsNull());
    EXPECT_EQ(Record("__lazy_web_download__pending")["md5"].ToString(), "\"aa\"");
    EXPECT_EQ(StreamPrefs::GetString("__version__"), "1.2.10");
    // The defaults here and in the next line differ from the expected values, so a key that is
    // absent fails the test: both must have been written.
    EXPECT_EQ(StreamPrefs::GetString("__tmp__version__", "missing"), "");
    EXPECT_EQ(Preferences::GetInt("__IS__UPDATING__", 1), 0);

    EXPECT_EQ(StreamPrefs::Enabled, withPreferenceFile);
    EXPECT_EQ(Preferences::GetInt("__use_stream_prefs__"), withPreferenceFile);
    // When the preference file is in use, the records move there and leave Preferences.
    EXPECT_NE(Preferences::HasKey("__lazy_web_download__pending"), withPreferenceFile);
}

struct InterruptedUpgrade : TestWithParam<std::tuple<bool, DiskFault::Kind>> {};

TEST_P(InterruptedUpgrade, EndsInTheRightStateAtTheNextStart) {
    const auto [withPreferenceFile, kind] = GetParam();
    const TempDirectory leftovers;
    // A killed child cannot clean up. Its temporary files land in `leftovers` and are deleted with
    // it.
    setenv("TMPDIR", leftovers.Path().c_str(), true);
    int step = 0;
    // Pass n lets the n-th disk operation fail in a fresh installation, then starts again without
    // a fault and expects a finished upgrade. The loop ends when n is larger than the number of
    // operations, so that the fault never strikes.
    while (!Files::IsFile(leftovers / "got through") && !HasFailure()) {
        SCOPED_TRACE(++step);
        const Installation data(withPreferenceFile);
        InChildProcess([&] {
            PackageClient client(data, "1.2.10");
            // Armed after the client is built, so that the count begins with the upgrade.
            std::optional<DiskFault> fault(std::in_place, kind, step);
            client.Step();
            // Read before the reset, which destroys the fault. The reset in turn comes before the
            // write, which the fault could otherwise hit. A killed child never gets here, so the
            // loop goes on.
            const bool struck = fault->Struck();
            fault.reset();
            if (!struck) leftovers.Write("got through", "");
            client.TakeErrors();
        });
        InChildProcess([&] {
            PackageClient client(data, "1.2.10");
            client.Step();
            ExpectUpgraded(data, withPreferenceFile);
        });
    }
    // Guards against a loop that ended early and tested next to nothing.
    EXPECT_GT(step, 15);
}

INSTANTIATE_TEST_SUITE_P(PackageUpdate, InterruptedUpgrade,
                         Combine(Bool(), Values(DiskFault::Kind::Kill, DiskFault::Kind::FailOnce)));

TEST(PackageUpdate, RunsForANewerVersionAnEmptyFlagOrAnotherArchitecture) {
    const struct {
        std::string Version, Key, Value;
        bool Runs;
    } cases[] = {
        {"1.2.9", "unrelated", "", false},    {"1.2.8", "unrelated", "", false},
        {"1.2.9", "__currarch__", "", false}, {"1.2.9", "__currarch__", "arm", true},
        {"1.2.9", "__aabflag__", "", true},   {"1.2.9", "__bundleflag__", "", true},
    };
    // An equal or older version does not start the upgrade, nor does an empty architecture. A
    // different architecture does, and so does either flag when empty.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Version + " " + test.Key + "=" + test.Value);
        const Installation data(false, {{test.Key, test.Value}});
        InChildProcess([&] {
            PackageClient client(data, test.Version);
            client.Step();
            EXPECT_EQ(data.IsUpdated(), test.Runs);
            EXPECT_EQ(data.HotFiles().size(), test.Runs ? 3u : 7u);
            EXPECT_EQ(StreamPrefs::HasKey("__lazy_lua_download__lua"), test.Runs);
            EXPECT_THAT(Preferences::GetString("__currarch__"), StrCaseEq("arm64"));
            EXPECT_EQ(Preferences::GetString("__aabflag__"), "1.2.9");
        });
    }
}

TEST(PackageUpdate, ANewInstallationOnlySetsItsFlagsUntilItRestarts) {
    const Installation data(false);
    // Without preferences the start counts as that of a new installation, even though downloads
    // lie in the directory. It sets flags but no version, so the restart finds the flags without a
    // version and upgrades.
    Files::Delete(data / "Preferences.bin");
    PackageClient client(data, "1.2.10");
    client.Step();
    EXPECT_THAT(data.HotFiles(), SizeIs(7));
    EXPECT_FALSE(data.IsUpdated() || Preferences::HasKey("__version__"));
    EXPECT_EQ(Preferences::GetString("__bundleflag__"), "1.2.10");
    client.Restart();
    EXPECT_TRUE(data.IsUpdated());
}

TEST(PackageUpdate, AGameThatWasPackedAnewNeverLoadsTheLazyBundlesOfTheBuildBefore) {
    const struct {
        std::string Name, Lazy;
        bool Loads;
        size_t Downloads;
    } starts[] = {
        {"first", R"("*.object")", true, 1},
        {"first", R"("*.object")", true, 0},
        {"second", R"("*.object")", true, 1},
        {"third", R"("*.object")", true, 1},
        {"third", R"("*.object")", true, 0},
        {"only recorded", R"("*.object")", false, 0},
        {"packaged", "", true, 0},
    };
    // The pattern also matches templates of the framework, which must stay in the package.
    const TempDirectory data;
    // The rows are successive starts on one data directory. A new name means a new build, whose
    // bundle is downloaded once and then found on disk. The name is packed into the object, so the
    // loaded child tells which build it came from.
    for (const auto& start : starts) {
        SCOPED_TRACE(start.Name);
        InChildProcess([&] {
            ScriptedServer server;
            TestClient client(
                {.Files = {{"app.json", R"({"lazy": [)" + start.Lazy + "]}"},
                           {"assets/camp.object", R"({"Children": [{"Name": ")" + start.Name + R"("}]})"}},
                 .DataDirectory = data.Path()});
            // This build is started but loads nothing, which leaves its lazy bundle recorded and
            // not downloaded. The last row then packs the object itself and must load it without a
            // request.
            if (!start.Loads) return;
            const std::string cdn = client.Directory() / "out/cdn/res";
            for (const std::string& file : Files::ListTree(cdn))
                server.Serve("/" + file, Files::Read(cdn + "/" + file));
            client.Run("QelUtils.SetCdnUrl('" + server.Url("/") + "')" + R"(
                ResCache.PreloadSceneObject("camp", function(_, camp)
                    name = camp and camp.Transform:GetChild(0).Name or "none"
                end))");
            client.StepUntil("name");
            EXPECT_EQ(client.Eval("name"), start.Name);
            EXPECT_THAT(server.Targets(), SizeIs(start.Downloads));
        });
    }
}

TEST(PackageUpdate, ADamagedPackageListDeletesNothing) {
    const Installation data(false);
    // The first 99 bytes are not complete JSON. Deleting by such a list would remove good
    // downloads, so the upgrade stops, and the old version stays stored to make the next start try
    // again.
    PackageClient client(data, "1.2.10", NewList.substr(0, 99));
    client.Step();
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("runs again at the next start")));
    EXPECT_THAT(data.HotFiles(), SizeIs(7));
    EXPECT_EQ(Preferences::GetString("__version__"), "1.2.9");
}

}  // namespace
}  // namespace qel::test
