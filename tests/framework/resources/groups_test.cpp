/*
 * Checks how bundles are downloaded on demand and how preload groups hold them. The fixture serves
 * the client's own CDN tree from a scripted server; scripts then start loads whose callbacks add
 * to a list of notes, and Await() steps frames until enough have come and hands them over as one
 * text. The tests of Preloads need no server and judge by the loader counts. Group callbacks
 * report 1 for success and 2 for failure.
 */
#include "engine/base/files.h"
#include "framework/core/file_utils.h"
#include "framework/core/stream_prefs.h"
#include "support/heraldry.h"
#include "support/scripted_server.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

// These name bundles, not assets. Requests carry more after the name and a dot, so targets are
// compared by their beginning.
const std::string Army = "army/foot.bytes", Song = "songs/march.txt.bytes";

/// A new installation, of which the army and the song below its flag are lazy, and its CDN.
class LazyBundlesThreads : public Test {
protected:
    LazyBundlesThreads() {
        const std::string cdn = client.Directory() / "out/cdn/res";
        // The listed paths are relative to the tree, which makes them both the address and the
        // rest of the file path.
        for (const std::string& file : Files::ListTree(cdn))
            server.Serve("/" + file, Files::Read(cdn + "/" + file));
        // note(name) returns a callback that records "name:result" and drops further arguments.
        client.Run("QelUtils.SetCdnUrl('" + server.Url("/") + "')" + R"(
            notes, camp = {}, SceneObject.New("camp")
            function note(name) return function(result) notes[#notes + 1] = name .. ":" .. tostring(result) end end)");
    }

    // Sorts the notes, since callbacks may come in either order, and empties the list so that the
    // next call waits for new ones.
    std::string Await(int count = 1) {
        client.StepUntil(fmt::format("#notes >= {}", count));
        return client.Run("table.sort(notes) local all = table.concat(notes, ' ') notes = {} return all");
    }

    // The preference that holds a bundle's download record, with its "res", "md5" and "size".
    static std::string Key(const std::string& bundle) { return "__lazy_web_download__" + bundle; }

    // Declared before the client so that it is destroyed after it and outlives the client's
    // requests.
    ScriptedServer server;
    TestClient client{{.Files = HeraldryGame({}, R"(["army/*", "songs/*"])")}};
};

TEST_F(LazyBundlesThreads, ABackgroundLoadFetchesABundleAndItsDependencies) {
    // The flag's own bundle is installed, but the song it needs is not. So the asset does not
    // count as local while its bundle does.
    const std::string isLocal =
        "ResManager.IsLocalAsset('flags/lion'), ResManager.IsLocalRes('flags/lion.asset.bytes', true), "
        "ResManager.IsLocalAssets{'army/foot/knight'}";
    EXPECT_EQ(client.Eval(isLocal), "false, true, false");
    // Asks for the bundle inside the callback, which shows that the file is in place by the time
    // success is told.
    client.Run(R"(
        ResManager.SetDownloadAssetCallback(function(status, _, bundle)
            if status == DownloadStatus.Success then note("local")(ResManager.IsLocalRes(bundle, true)) end
        end)
        ResCache.AddSceneObjectAsync(camp, "army/foot/knight", function(_, k) knight = k end))");
    client.StepUntil("knight");
    EXPECT_EQ(Await(2), "local:true local:true");
    EXPECT_EQ(client.Eval("knight:GetComponent(Herald).Banner.Song.Text"), "left, right");
    EXPECT_EQ(client.Eval(isLocal), "true, true, true");
    // A finished download removes its record.
    EXPECT_FALSE(StreamPrefs::HasKey(Key(Army)) || StreamPrefs::HasKey(Key(Song)));
    EXPECT_THAT(server.Targets(), ElementsAre(StartsWith("/" + Army + "."), StartsWith("/" + Song + ".")));
}

TEST_F(LazyBundlesThreads, ABlockingLoadFailsAndStartsOneDownload) {
    const std::string add = "ResCache.AddSceneObject(camp, 'army/foot/knight')";
    // Both loads fail at once, as neither can wait, and each logs its attempt, but they share one
    // download.
    EXPECT_EQ(client.Eval(add + ", " + add), "nil, nil");
    EXPECT_THAT(client.TakeLog(),
                Contains(HasSubstr("but is's web, try to download web res [" + Army)).Times(2));
    client.StepUntil("ResManager.IsLocalRes('" + Army + "', true)");
    // The army has arrived but its song has not, so the load still fails.
    EXPECT_EQ(client.Eval(add), "nil");
    client.StepUntil("ResManager.IsLocalAsset('army/foot/knight')");
    EXPECT_EQ(client.Eval(add + ".Name"), "knight");
    EXPECT_THAT(server.Targets(), SizeIs(2));
}

TEST_F(LazyBundlesThreads, ABadRecordOrDownloadFailsTheLoadAndKeepsTheRecord) {
    const std::string outside = "../../outside.bytes";
    const std::pair<std::string, std::string> cases[] = {
        {Song, R"({"res": "gone", "md5": "0", "size": 1})"},
        {Song, R"({"res": "gone"})"},
        {outside, R"({"res": "here", "md5": "", "size": 1})"},
    };
    // Gives the third record something to fetch, one byte long as its size says, so that it does
    // not fail merely for want of a file.
    server.Serve("/here.", "x");
    for (const auto& [bundle, record] : cases) {
        StreamPrefs::SetString(Key(bundle), record);
        client.Run("ResManager.TryLoadRes('" + bundle + "', note('load'))");
        EXPECT_EQ(Await(), "load:false") << record;
        // The record must survive a failure, or the bundle could not be asked for again.
        EXPECT_EQ(StreamPrefs::GetString(Key(bundle)), record);
    }
    client.Run("ResCache.DownloadABs('g', {'" + outside + "'}, note('group'))");
    EXPECT_EQ(Await(), "group:2");
    EXPECT_FALSE(Files::IsFile(client.DataPath("outside.bytes")));
}

TEST_F(LazyBundlesThreads, AGroupLearnsOfDownloadsThatEndBetweenItsPolls) {
    // While "g" exists, a further call under its name adds no bundles. Its callback is ignored,
    // but after the cancel the next one takes the place of "first". The progress function of the
    // first call stays in use, so "unused" is never noted.
    client.Run(R"(
        ResCache.SetDownloadQueueEnabled(true, 1)
        ResCache.DownloadAssets("g", { "army/foot/knight" }, note("first"), function(...) progress = { ... } end, 60)
        ResCache.DownloadAssets("g", {}, note("ignored"))
        ResCache.CancelDownload("g")
        ResCache.DownloadAssets("g", {}, note("second"), note("unused"))
        ResCache.DownloadAssets("local", { "rolls/peers" }, note("local"), note("progress")))");
    EXPECT_EQ(Await(2), "local:1 progress:0");
    EXPECT_EQ(client.Eval("unpack(progress)"), "0, 0");
    // With scaled time frozen the group cannot poll while its files arrive; the faster time
    // afterwards lets the wait run out soon.
    client.Run("Time.TimeScale = 0");
    client.StepUntil("ResManager.IsLocalAsset('army/foot/knight')");
    client.Run("Time.TimeScale = 50");
    EXPECT_EQ(Await(), "second:1");
    // The total counts the dependency too, not just the bundle of the asset asked for.
    const auto size =
        Files::Size(FileUtils::GetDataResPath2(Army)) + Files::Size(FileUtils::GetDataResPath2(Song));
    EXPECT_EQ(client.Eval("unpack(progress)"), fmt::format("1, {}", size));
}

TEST_F(LazyBundlesThreads, DroppingTheQueueFailsWhatWaitsAndARestartCallsNothingBack) {
    const std::string start = R"(
        ResCache.SetDownloadQueueEnabled(true, 1)
        ResCache.PauseDownloadQueue(true)
        ResCache.DownloadAssets("g", { "songs/march" }, note("group"))
        ResCache.AddSceneObjectAsync(camp, "army/foot/knight", note("load"))
        ResCache.PreloadAssets("p", { "flags/lion" }, note("preload")))";
    client.Run(start);
    // The queue is paused, so these frames leave all three requests waiting.
    client.Step(3);
    client.Run("ResCache.ClearDownloadQueue()");
    EXPECT_EQ(Await(3), "group:2 load:false preload:false");

    // Starts the same again with a note() that logs an error when called, so a callback that
    // outlives the restart would show up in the log.
    client.Run("ResCache.ReleasePreload('p') note = function() return Debug.LogError end" + start);
    client.Restart();
    client.Step(3);
    EXPECT_EQ(LoaderCounts(), "");
}

TEST(Preloads, AGroupHoldsItsBundlesUntilItIsReleasedEvenWhileItLoads) {
    TestClient client({.Files = HeraldryGame()});
    // The release comes while the first group is still loading. Its own callback is still due,
    // whereas that of the second call is error, which must never run. The name can be used again
    // at once.
    client.Run(R"(
        ResCache.PreloadAssets("g", { "army/foot/knight" }, function(success) first = success end)
        ResCache.PreloadAssets("g", { "maps/keep" }, error)
        ResCache.ReleasePreload("g")
        ResCache.PreloadABs("g", { "flags/lion.asset.bytes", "none.bytes" }, function(...) second = { ... } end))");
    client.StepUntil("first and second");
    DisposeWarmLoaders();
    // The army and the map went with the release; what is left belongs to the second use of the
    // name.
    EXPECT_EQ(LoaderCounts(), "flags/lion.asset.bytes:1 songs/march.txt.bytes:2");
    EXPECT_EQ(
        client.Eval(
            "second[1], ResCache.CheckAssetsLoaded{'flags/lion'}, ResCache.CheckAssetsLoaded{'maps/keep'}"),
        "false, true, false");
    client.Run("ResCache.ReleasePreload('g')");
    DisposeWarmLoaders();
    EXPECT_EQ(LoaderCounts(), "");
}

TEST(Preloads, TheStartUpPreloadIsPacedAndAlwaysReportsSuccess) {
    const std::string config =
        R"({"preload_abs": ["songs/march.txt.bytes", "none.bytes", "rolls/peers.roll.bytes"]})";
    TestClient client({.Files = HeraldryGame({{"config.json", config}})});
    client.Run("ResManager.PreloadABsAsync(function(success) done = success end)");
    // Nine frames are enough for the first bundle but not for the third, which shows the pacing.
    client.Step(9);
    EXPECT_EQ(LoaderCounts(), "songs/march.txt.bytes:1");
    // done takes the reported success, so this would wait in vain if the missing "none.bytes"
    // counted as a failure.
    client.StepUntil("done");
    client.Run("ResCache.ReleaseABs{'songs/march.txt.bytes', 'none.bytes'}");
    EXPECT_EQ(LoaderCounts(), "rolls/peers.roll.bytes:1 songs/march.txt.bytes:0");
}

}  // namespace
}  // namespace qel::test
