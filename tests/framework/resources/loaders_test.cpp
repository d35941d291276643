/*
 * Checks the loaders that turn a path into an asset: how bundles are named, how loaders are
 * shared, counted, kept warm and disposed, and how failures are reported. A load goes from an
 * asset loader to a bundle loader and on to the bundles it depends on, and each holds a reference
 * on what it uses. A loader whose count falls to 0 stays listed until a trim, DisposeWarmLoaders()
 * or a forced release removes it. LoaderCounts() shows that shared state as "name:count", so many
 * tests end by comparing it.
 */
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/bundle.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/base/files.h"
#include "engine/html/html_engine.h"
#include "engine/widgets/widget_draw_call.h"
#include "engine/world/application.h"
#include "engine/world/frame_loop.h"
#include "engine/world/time.h"
#include "framework/app/app_classes.h"
#include "framework/core/file_utils.h"
#include "framework/resources/bundle_name.h"
#include "framework/resources/loaders/asset_loaders.h"
#include "framework/resources/loaders/bundle_loader.h"
#include "framework/resources/res_manager.h"
#include "framework/resources/res_module.h"
#include "support/heraldry.h"
#include "support/watchdog.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;
using enum LoaderMode;

// This is the asset's path; its bundle has the same name with ".bytes" added.
const std::string Song = "songs/march.txt";

// Takes a reference that the caller gives back with Release(). Asking again for the same path
// gives the same loader while that one is alive.
std::shared_ptr<AssetLoader> StartText(const std::string& path, LoaderMode mode = Sync) {
    const auto loader = AssetLoader::Loader(path, ClassOf<TextAsset>(), mode);
    loader->Start();
    return loader;
}

TEST(BundleNames, FollowTheRule) {
    // Below a listed directory, files are bundled by folder: "ui/icons/Big/gold.png" goes to its
    // folder in lower case, "ui/icons/big.bytes". A file directly in "ui" gets a bundle of its
    // own. The match minds case, so "UI/icons/gold.png" is treated as outside "ui", though its
    // name is put in lower case too.
    const std::pair<const char*, const char*> cases[] = {
        {"ui/icons/gold.png", "ui/icons.bytes"},
        {"ui/icons/Big/gold.png", "ui/icons/big.bytes"},
        {"ui/gold.png", "ui/gold.png.bytes"},
        {"Sounds/Click.ogg", "sounds/click.ogg.bytes"},
        {"UI/icons/gold.png", "ui/icons/gold.png.bytes"},
        {"gold", "gold.bytes"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(BundleNameOf(path, {"ui"}), name);

    TestClient client({.Files = HeraldryGame({{"assets/Camp.txt", ""}, {"assets/Camp.object", "{}"}})});
    // 'Camp' fits two files, and the object is chosen over the text. The army brings its
    // dependencies along, but the song they need is not listed again, and an unknown path still
    // gets a name.
    EXPECT_EQ(client.Eval("unpack(ResManager.GetAllABUrls{'Songs/March', 'Camp', 'army/foot/x', 'nothing'})"),
              "songs/march.txt.bytes, camp.object.bytes, army/foot.bytes, flags/lion.asset.bytes, "
              "rolls/peers.roll.bytes, nothing.bytes");

    client.Directory().Write("HotRes/Army/Knight.object", "");
    // The folder was written as "Army", so asking for "army" is told apart from asking for the
    // exact name.
    EXPECT_TRUE(ResModule::IsFileExistsWithDifferentCase(client.Directory() / "HotRes/army/Knight.object"));
    EXPECT_FALSE(ResModule::IsFileExistsWithDifferentCase(client.Directory() / "HotRes/Army/Knight.object"));
}

TEST(Loaders, ThresholdsFollowTheMemorySize) {
    // Each row is the memory size, then the two expected thresholds, taken at a limit and just
    // below it. The limits do not fall evenly: 511 gives 60 where 512 gives 50, and 0 is treated
    // like 1050.
    const std::array<int, 3> rows[] = {{4000, 300, 50}, {3999, 250, 40}, {2999, 200, 30}, {1500, 200, 30},
                                       {1499, 100, 10}, {1050, 100, 10}, {1049, 50, 3},   {512, 50, 3},
                                       {511, 60, 3},    {0, 100, 10}};
    for (const auto& row : rows) {
        AbstractLoader::InitDisposeThreshold(row[0]);
        EXPECT_THAT(row, ElementsAre(_, AbstractLoader::LoaderDisposeThreshold,
                                     AbstractLoader::ABLoaderDisposeThreshold));
    }
}

TEST(Loaders, StayWarmUntilATrimDisposesTheOldest) {
    TestClient client({.Files = HeraldryGame({{"assets/a.txt", "a"},
                                              {"assets/b.txt", "b"},
                                              {"assets/c.txt", "c"},
                                              {"config.json", R"({"cache_abs": ["c.txt.bytes"]})"}})});
    // The counts drop to 0, but all three loaders stay listed.
    for (const char* path : {"a.txt", "b.txt", "c.txt"}) StartText(path)->Release();
    const auto a = StartText("a.txt");
    // Watches the asset without keeping it alive, so it turns false once the asset is destroyed.
    const Ref<Object> text = a->ResultObject();
    a->Release();
    // One release too many is reported and must not take the count below 0.
    a->Release();
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("[AssetLoader]: [ERROR]RefCount is Less Than 0")));

    // Set after the client has started, so that its own start cannot overwrite them.
    AbstractLoader::LoaderDisposeThreshold = 1;
    AbstractLoader::ABLoaderDisposeThreshold = 0;
    // Frames of ten seconds need a higher limit, or the step would be cut short. The fixed step is
    // raised with it to avoid many fixed updates in a frame.
    Time::SetMaximumDeltaTime(10);
    Time::SetFixedDeltaTime(10);
    // 59 frames make 590 seconds, just short of the trim that comes at 600.
    for (int i = 0; i < 59; ++i) FrameLoop::Step(10);
    EXPECT_EQ(LoaderCounts(), "a.txt.bytes:1 a.txt:0 b.txt.bytes:1 b.txt:0 c.txt.bytes:1 c.txt:0");
    FrameLoop::Step(10);
    // One asset loader may stay, and that is "a.txt", used last. Its bundle stays because it is
    // held. No unheld bundle should remain, yet "c.txt.bytes" does, as the configuration lists it
    // under "cache_abs".
    EXPECT_EQ(LoaderCounts(), "a.txt.bytes:1 a.txt:0 c.txt.bytes:0");

    // The asset goes with its loader, unless another spelling of its path still holds it.
    const auto again = StartText("a.txt"), other = StartText("A");
    EXPECT_EQ(again, a);
    again->Release(true);
    EXPECT_TRUE(text);
    other->Release(true);
    EXPECT_FALSE(text);
    EXPECT_EQ(LoaderCounts(), "a.txt.bytes:0 c.txt.bytes:0");
}

TEST(LoadersThreads, ABlockingLoadOvertakesABackgroundOneAtAnyFrame) {
    TestClient client({.Files = HeraldryGame()});
    // Each round lets the background load get one frame further before the blocking one cuts in,
    // so that every stage up to seven frames is met.
    for (int frames = 0; frames < 8; ++frames) {
        std::vector<AbstractLoader*> holders;
        const auto note = [&](bool success, Object* asset, AbstractLoader* loader) {
            EXPECT_TRUE(success && static_cast<Banner*>(asset)->Song);
            holders.push_back(loader);
        };
        // This reference is taken without a start. With the two loads below it makes up the count
        // of 3.
        const auto background = AssetLoader::Loader("flags/lion.asset", ClassOf<Banner>(), Async);
        ResManager::LoadAssetAsync<Banner>("flags/lion.asset", note);
        client.Step(frames);
        ResManager::LoadAsset<Banner>("flags/lion.asset", note);
        client.StepUntil([&] { return holders.size() == 2; });
        EXPECT_EQ(holders[0], holders[1]);
        EXPECT_EQ(LoaderCounts(), "flags/lion.asset.bytes:1 flags/lion.asset:3 songs/march.txt.bytes:1");

        background->Release();
        for (AbstractLoader* holder : holders) holder->Release();
        DisposeWarmLoaders();
        // Stops here on a leak, which would otherwise spoil the counts of the following rounds.
        ASSERT_EQ(LoaderCounts(), "");
    }

    // The blocking load takes the opening over, and is gone again before the background load looks.
    const auto background = StartText(Song, Async);
    StartText(Song)->Release(true);
    DisposeWarmLoaders();
    client.StepUntil([&] { return background->IsCompleted(); });
    EXPECT_TRUE(background->ResultObject());
}

TEST(Loaders, ABackgroundLoadWithNoModuleToRunItFailsLikeAnyFailedLoad) {
    // No client is made, since that would bring a module with it, so the classes have to be
    // declared by hand.
    DeclareAllClasses();
    ASSERT_EQ(ResModule::Instance(), nullptr);
    std::vector<std::string> heard;
    for (int request = 0; request < 2; ++request) {
        const auto loader = AssetLoader::Loader(Song, ClassOf<TextAsset>(), Async);
        // Added before the start, because the failure is already settled when Start() returns.
        loader->AddCallback([&](bool success, Object* result) {
            heard.push_back(fmt::format("{} {}", success, result != nullptr));
        });
        loader->Start();
        // Failed and gone, so that the next request tries again instead of waiting for good.
        EXPECT_TRUE(loader->IsCompleted() && loader->IsError() && loader->IsDisposed());
    }
    EXPECT_THAT(heard, ElementsAre("false false", "false false"));
}

TEST(Loaders, AMultiAssetLoadHandsOverItsTypedArray) {
    TestClient client({.Files = HeraldryGame()});
    // The path serves to find the bundle; no asset called "any" is needed. A bundle without the
    // class gives an empty list, while a bundle that cannot be found gives no list.
    EXPECT_THAT(ResManager::LoadAllAssets<SceneObject>("army/foot/any"), Optional(SizeIs(2)));
    EXPECT_THAT(ResManager::LoadAllAssets<Seal>("army/foot/any"), Optional(IsEmpty()));
    EXPECT_EQ(ResManager::LoadAllAssets<Seal>("army/horse/any"), std::nullopt);
    std::optional<std::vector<Object*>> found;
    // With these last arguments the result is limited to the asset that the path names, one
    // instead of the two above.
    ResManager::LoadAllAssetsAsync<SceneObject>(
        "army/foot/knight", [&](bool, auto& assets, auto*) { found = assets; }, false, true);
    client.StepUntil([&] { return found.has_value(); });
    EXPECT_THAT(*found, ElementsAre(Property(&Object::Name, "knight")));
}

TEST(Loaders, AHotUpdateBundleWinsAndADamagedOneFailsCleanly) {
    TestClient client({.Files = HeraldryGame()});
    client.Run("StreamPrefs.SetString('__version__', Application.Version)");
    BundleWriter writer;
    // The replacement has the same asset name as the packaged song, so what differs is the text.
    writer.Add({Song, {{"march", "TextAsset"}}}, "about turn");
    const std::string song = "ResCache.AddSceneObject(SceneObject.New(), "
                             "'army/foot/knight'):GetComponent(Herald).Banner.Song.Text";
    EXPECT_EQ(client.Eval(song), "left, right");
    // Written after the first load; the restart is what makes the client look again.
    FileUtils::WriteRes(Song + ".bytes", writer.Finish(Song + ".bytes"));
    client.Restart();
    EXPECT_EQ(client.Eval(song), "about turn");

    // Four bytes are too few for a bundle to be opened.
    FileUtils::WriteRes(Song + ".bytes", "QELB");
    client.Restart();
    // Fails through its dependency, the song, while the background load below asks for the damaged
    // bundle itself. Each attempt logs one error.
    EXPECT_EQ(ResManager::LoadAsset<Banner>("flags/lion.asset"), nullptr);
    const auto background = StartText(Song, Async);
    client.StepUntil([&] { return background->IsCompleted(); });
    EXPECT_THAT(client.TakeErrors(),
                AllOf(SizeIs(2), Each(HasSubstr("[BundleLoader]: [ERROR]cannot open the bundle"))));
    EXPECT_EQ(LoaderCounts(), "");
}

TEST(Loaders, ACyclicOrMissingManifestFailsLoadsWithoutHanging) {
    TestClient client({.Files = HeraldryGame()});
    client.Run("StreamPrefs.SetString('__version__', Application.Version)");
    // The song leads to the army, the army to the flag, and the flag back to the army.
    BundleManifest::Lists lists{{{"songs/march.txt.bytes", {"army/foot.bytes"}},
                                 {"army/foot.bytes", {"rolls/peers.roll.bytes", "flags/lion.asset.bytes"}},
                                 {"flags/lion.asset.bytes", {"army/foot.bytes"}}}};
    // What the client loads for itself stays sound.
    for (const auto& loader : AbstractLoader::All()) {
        // The entries are copied from the manifest still in use, so this has to happen before the
        // replacement is written.
        lists.Dependencies[loader->Url()] = BundleLoader::GetABDependencies(loader->Url());
        lists.ShortNames[BundleNameOf(loader->Url(), {})] = ResModule::GetABUrl(loader->Url());
    }
    BundleWriter writer;
    writer.Add({BundleManifest::FileName, {{"Android", "BundleManifest"}}}, lists.ToJson());
    FileUtils::WriteRes("Android", writer.Finish("Android"));
    client.Restart();
    const auto background = StartText(Song, Async);
    client.StepUntil([&] { return background->IsCompleted(); });
    EXPECT_TRUE(background->IsError() && StartText(Song)->IsError());
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("'army/foot.bytes' depends on itself")));
    // The army lists the rolls before the flag, so they were loaded before the cycle was met. They
    // were let go again and are merely warm.
    EXPECT_EQ(LoaderCounts(), "rolls/peers.roll.bytes:0");

    // The manifest of the last run is gone, and is not asked.
    FileUtils::WriteRes("Android", "");
    client.Restart();
    EXPECT_THAT(client.TakeErrors(),
                IsSupersetOf({HasSubstr("cannot open the bundle"), HasSubstr("Load Manifest Failed")}));
    // Without a manifest no dependencies are known, but the song needs none and loads.
    EXPECT_TRUE(StartText(Song)->IsSuccess());

    // With the broken file gone, the packaged manifest can be found again.
    Files::Delete(FileUtils::GetDataResPath2("Android"));
    const auto manifest = BundleManifestLoader::Loader("Android", Async);
    manifest->Start();
    client.StepUntil([&] { return manifest->IsCompleted(); });
    EXPECT_TRUE(BundleLoader::ReloadManifest());
    EXPECT_EQ(BundleLoader::Manifest(), manifest->Res());
}

TEST(Loaders, AFailureHoldsNothingAndAForceDisposedLoaderCountsAsAbsent) {
    TestClient client({.Files = HeraldryGame()});
    // Four ways to fail: an empty path, an unknown bundle, a known bundle without the asset, and a
    // load while downloads are switched off. The releases at the end name assets that were never
    // loaded, or nothing, and must do no harm.
    client.Run(R"(
        reports = {}
        function note(...) reports[#reports + 1] = ("%s %s %s"):format(...) end
        for _, path in ipairs { "", "nowhere", "army/foot/nobody" } do ResCache.PreloadSceneObject(path, note) end
        ResCache.SetDownloadSwitchTest(true)
        ResCache.SetDownloadEnabled(false)
        ResManager.TryLoadAsset("maps/keep", note)
        ResCache.SetDownloadEnabled(true)
        ResCache.ReleaseAssets({ "a", "b" }, { SceneObject })
        ResCache.ReleaseAssets())");
    client.StepUntil("#reports == 4");
    EXPECT_EQ(client.Eval("unpack(reports)"), "false nil nil, false nil nil, false nil nil, false nil nil");
    // Of the four failures, the empty path alone counts as an error; the log below tells of two
    // others.
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("[AutoNew]: [ERROR]url is null.")));
    EXPECT_THAT(client.TakeLog(), IsSupersetOf({HasSubstr("res info [nowhere.bytes] is null."),
                                                HasSubstr("no SceneObject at [army/foot/nobody]")}));
    DisposeWarmLoaders();
    EXPECT_EQ(LoaderCounts(), "");

    const auto first = StartText(Song);
    first->Release();
    // Disposes the warm loader behind the back of the cache, so the next request must make a new
    // one instead of handing out the dead one.
    AbstractLoader::ForceDisposeByDependency(first->ToDependency());
    const auto second = StartText(Song);
    DisposeWarmLoaders();
    EXPECT_TRUE(first != second && first->IsDisposed() && second->ResultObject());
}

TEST(Loaders, FreeAssetsOfTheListedKindsWithTheirLoaderAndLeaveTheRestToTheirBundle) {
    TestClient client(
        {.Files = HeraldryGame({{"assets/moves/swing.asset", R"({"Class": "AnimationClip"})"},
                                {"assets/moves/drill.asset", R"({"Class": "AnimatorController"})"}})});
    struct Case {
        std::string Path;
        const ClassInfo& Type;
        bool IsFreed;
    };
    const Case cases[] = {{"moves/swing", ClassOf<AnimationClip>(), true},
                          {"moves/drill", ClassOf<RuntimeAnimatorController>(), true},
                          {Song, ClassOf<TextAsset>(), true},
                          {"army/foot/knight", ClassOf<SceneObject>(), false}};
    for (const Case& c : cases) {
        // A watching reference again, to see whether the asset outlives its loader.
        const Ref<Object> asset = ResManager::LoadAsset(c.Path, c.Type);
        ASSERT_TRUE(asset) << c.Path;
        // Holds the bundle open across the release below. An asset that vanishes was then freed by
        // its own loader and not by the unloading of the bundle.
        const auto bundle = BundleLoader::Loader(ResModule::GetBundleName(c.Path), Sync);
        bundle->Start();
        AbstractLoader::GetCacheLoader<AssetLoader>(c.Path, c.Type)->Release(true);
        EXPECT_EQ(!asset, c.IsFreed) << c.Path;
        bundle->Release();
    }
}

TEST(LoadersThreads, LeaveBreadcrumbsForTheWatchdog) {
    TestClient client({.Files = HeraldryGame({{"assets/Tent.object", "{}"}})});
    // The first call runs through the whole chain of loaders. The second finds the asset loaded
    // and has no parent, so its part is just the final 1,2,6,7, with no loader step between. The
    // numbers mark places in the code, so moving or renumbering a crumb changes the expected text.
    EXPECT_EQ(WatchdogTrail(client, R"(
                  ResCache.AddSceneObject(SceneObject.New(), "Tent")
                  ResCache.AddSceneObject(nil, "Tent"))",
                            "Tent    tent==41"),
              " RescacheAddSceneObject:1 AssetLoaderLoad:1 BundleLoaderLoad:1,2,3,4,5 LoadFromFile:1,2"
              " BundleLoaderLoad:7 AssetLoaderOnFinish:1,4,6,8,9,10 BundleLoaderLoad:8"
              " AssetLoaderLoad:2,3,4,41,42,5 AssetLoaderOnFinish:1,4,6,8,9,10 AssetLoaderLoad:6"
              " RescacheAddSceneObject:2,3,4,5,7,1,2,6,7, true");
}

TEST(ResourceModule, ARestartLetsGoOfTheWidgetsSharedMaterialAndTheRichTextDevice) {
    struct Device final : HtmlDevice {
        bool IsReleased = false;
        HtmlFont* LoadFont(const std::string&, int32_t, bool, bool) override { return nullptr; }
        HtmlImage* LoadImage(const std::string&, int32_t) override { return nullptr; }
        void FillRect(HtmlRect, HtmlColor, HtmlUserData) override {}
        void OnRelease() override { IsReleased = true; }
    };
    TestClient client({.Files = HeraldryGame()});
    // The test keeps its own share, so that the flag can be read after the engine has dropped the
    // device.
    const auto device = std::make_shared<Device>();
    HtmlEngine::RegisterDevice(device);
    const Ref<Material> empty = &WidgetDrawCall::EmptyMaterial();
    client.Restart();
    EXPECT_TRUE(device->IsReleased && !HtmlEngine::Device());
    EXPECT_FALSE(empty);
}

TEST(ResourceModule, TellsOfLowMemoryAndWritesThePriorityList) {
    TestClient client({.Files = HeraldryGame({{"assets/hd_web/hill.txt", ""}})});
    client.Run("ResManager.SetLowMemoryCallback(function() told = true end)");
    Application::LowMemory();
    EXPECT_EQ(client.Eval("told"), "true");
    // "maps/keep" leaves its group empty, and the two spellings of the hill end as one bundle
    // name, so unpack() gives a single value. The written file is run as a script to read it back.
    EXPECT_EQ(client.Run(R"(
        ResManager.ResPriority('[["maps/keep"], ["hd_web/hill", "hd_web/hill.txt"]]', "order.lua")
        loadstring(FileUtils.ReadFileStringInData("AssetConfig/Editor/order.lua"))()
        return #priority_res[1], unpack(priority_res[2]))"),
              "0, hd_web/hill.txt.bytes");
}

}  // namespace
}  // namespace qel::test
