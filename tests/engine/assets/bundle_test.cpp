/*
 * These tests pack small games, open the resulting bundles and check which assets come out, on
 * which thread and in which frame, and what remains after unloading or a failure. Most run inside
 * a TestClient, whose steps move background requests forward; the last two write bundles directly
 * with BundleWriter. The static counters of Roll record how often it was decoded, uploaded and
 * finished, and the global list of objects shows whether anything was left behind.
 */
#include "engine/assets/built_in.h"
#include "engine/assets/bundle.h"
#include "engine/base/files.h"
#include "engine/base/thread_pool.h"
#include "engine/world/application.h"
#include "support/heraldry.h"
#include "support/mutation.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;
using enum AssetRequest::Mode;

// The path comes from Application, so callers here create their TestClient first.
Bundle& OpenPackaged(const std::string& name) {
    return Bundle::Open(Application::StreamingAssetsPath() + "/Bundles/Android/" + name);
}

// Keeps the order of the assets, so the ElementsAre checks cover order as well as content.
std::vector<std::string> NamesOf(const std::vector<Object*>& assets) {
    std::vector<std::string> names;
    for (const Object* asset : assets) names.push_back(asset->Name());
    return names;
}

// Counts live objects by asking each for its class, so zero means that none survived, whoever held
// them.
size_t CountOf(const ClassInfo& type) {
    return std::ranges::count_if(Objects::All(), [&](Object* object) { return object->Class().IsA(type); });
}

TEST(Bundles, FindAssetsAndSubAssetsByNameAndClass) {
    TestClient client({.Files = HeraldryGame({{"assets/army/rolls/Lords.roll", "york kent"},
                                              {"assets/army/rolls/lords.txt", "all of them"},
                                              {"assets/army/rolls/squires.roll", "tom"}})});
    Bundle& bundle = OpenPackaged("army/rolls.bytes");
    // A roll and a text share this name. Case is ignored, and the class asked for decides between
    // them.
    EXPECT_EQ(bundle.Load<TextAsset>("LORDS")->Bytes, "all of them");
    EXPECT_EQ(Roll::Finished, 0) << "one asset is read without the rest";
    EXPECT_EQ(bundle.Load<Roll>("army/rolls/lords.roll")->Name(), "Lords");
    // Seals are sub-assets of a roll. They are found by the name of their file, and the first one,
    // york, is returned.
    EXPECT_EQ(bundle.Load<Seal>("lords")->Name(), "york");
    // A name that exists but has no asset of this class gives null, not an exception.
    EXPECT_EQ(bundle.Load<Banner>("lords"), nullptr);
    EXPECT_THAT(NamesOf(bundle.RequestWithSubAssets("lords", ClassOf<Seal>(), Blocking)->Assets()),
                ElementsAre("york", "kent"));
    EXPECT_THAT(NamesOf(bundle.RequestAll(ClassOf<Seal>(), Blocking)->Assets()),
                ElementsAre("york", "kent", "tom"));
    EXPECT_THAT(bundle.RequestAll(ClassOf<Object>(), Blocking)->Assets(), IsEmpty());
    // Two rolls were finished, Lords and squires, although Lords was asked for several times:
    // later loads reuse what is there.
    EXPECT_EQ(Roll::Finished, 2);

    EXPECT_THROW(DestroyNow(bundle.Load<Roll>("lords")), Failure) << "it is shared";
    bundle.Unload();
    EXPECT_EQ(CountOf(ClassOf<Seal>()), 0u);
    // Opening the banner's bundle does not open the one its song lives in. The load fails and
    // names the missing bundle.
    EXPECT_THAT([] { OpenPackaged("flags/lion.asset.bytes").Load<Banner>("lion"); },
                ThrowsMessage<Failure>(HasSubstr("'songs/march.txt.bytes', which is not open")));
}

TEST(BundlesThreads, BackgroundLoadsDecodeOnThePoolAndKeepToTheirShareOfEachFrame) {
    GameFiles files;
    for (const char* name : {"a", "b", "c", "d"})
        files[fmt::format("assets/army/rolls/{}.roll", name)] = "x y z";
    TestClient client({.Files = HeraldryGame(files)});
    Bundle& bundle = OpenPackaged("army/rolls.bytes");
    Roll::Seconds = 0.003;

    // The most pieces of each kind that one frame does. Other programs can only make them fewer.
    const auto load = [&](Application::LoadingPriority priority, int32_t timeSlice) {
        Application::BackgroundLoadingPriority = priority;
        Application::UploadTimeSlice = timeSlice;
        // Drops the rolls of the previous round, whose request ended with the lambda, so that this
        // round has to decode them again.
        Bundle::UnloadUnusedAssets();
        const auto request = bundle.RequestAll(ClassOf<Roll>(), Background);
        // Lets the pool finish first, so that the loop below measures what the frames themselves
        // do.
        ThreadPool::Drain();
        std::pair<int, int> most;
        while (!request->IsDone()) {
            // Assets stay hidden until the whole request is done, even if some of them are already
            // finished.
            EXPECT_THAT(request->Assets(), IsEmpty());
            // Reset before each step, so that the maximum is taken over single frames and not over
            // the whole load.
            Roll::Finished = Roll::Uploaded = 0;
            client.Step();
            most = {std::max(most.first, Roll::Finished), std::max(most.second, Roll::Uploaded)};
        }
        EXPECT_THAT(request->Assets(), SizeIs(4));
        return most;
    };
    using enum Application::LoadingPriority;
    // Low priority finishes one roll a frame even with a huge slice. In the next case the slice of
    // 2 is what holds both counts to one, in spite of the high priority.
    EXPECT_EQ(load(Low, 60'000), std::pair(1, 3));
    EXPECT_EQ(load(High, 2), std::pair(1, 1));
    Roll::Seconds = 0;
    EXPECT_THAT(load(High, 60'000), Pair(Gt(1), Gt(3)));
    // Three rounds of four rolls make 12 decodes, none on the main thread. The plus signs turn the
    // counters into plain values for the pair.
    EXPECT_EQ(std::pair(+Roll::DecodedOnPool, +Roll::DecodedOnMain), std::pair(12, 0));

    // A blocking load takes over from a background one, wherever that has got to.
    Bundle::UnloadUnusedAssets();
    const auto background = bundle.Request("a", ClassOf<Roll>(), Background);
    const Roll* roll = bundle.Load<Roll>("a");
    client.Step();
    EXPECT_EQ(background->Asset(), roll);
    // Just one more than the 12 before: both requests share a single decode, on whichever thread
    // it ran.
    EXPECT_EQ(Roll::DecodedOnPool + Roll::DecodedOnMain, 13);

    // Unloading the bundle must end a pending request with an error, or whoever waits for it would
    // wait forever.
    const auto orphan = bundle.Request("b", ClassOf<Roll>(), Background);
    bundle.Unload();
    client.StepUntil([&] { return orphan->IsDone(); });
    EXPECT_THAT(orphan->Error(), HasSubstr("its bundle was unloaded"));
}

TEST(BundlesThreads, AFailureAtAnyStageNamesTheFileAndLeavesNothing) {
    GameFiles files{{"assets/army/rolls/bad.object", R"({"Children": [{"Name": "A", "Layer": 99}]})"}};
    const std::string faults[] = {"blot", "smudge", "tear"};
    for (const std::string& fault : faults) files["assets/army/rolls/" + fault + ".roll"] = "york " + fault;
    TestClient client({.Files = HeraldryGame(files)});
    Bundle& bundle = OpenPackaged("army/rolls.bytes");
    const size_t objects = Objects::All().size();
    for (const std::string& fault : faults) {
        // All three ask for the same broken file, by sub-asset, by main asset and by a blocking
        // load while the others may be under way. Each must report the same error.
        const std::array requests = {bundle.Request(fault, ClassOf<Seal>(), Background),
                                     bundle.Request(fault, ClassOf<Roll>(), Background),
                                     bundle.Request(fault, ClassOf<Roll>(), Blocking)};
        for (const auto& request : requests) {
            client.StepUntil([&] { return request->IsDone(); });
            EXPECT_EQ(request->Error(), fmt::format("cannot load 'army/rolls/{0}.roll': a {0}", fault));
        }
    }
    EXPECT_THAT(bundle.Request("bad", ClassOf<SceneObject>(), Blocking)->Error(),
                HasSubstr("object '/A': SceneObject.Layer"));
    // Objects made before the fault was met must be gone again, including those of the half-built
    // scene object.
    EXPECT_EQ(Objects::All().size(), objects);
}

TEST(Bundles, UnloadingAndTheSweepSpareWhatIsInUse) {
    TestClient client({.Files = HeraldryGame()});
    Bundle &songs = OpenPackaged("songs/march.txt.bytes"), &flags = OpenPackaged("flags/lion.asset.bytes");
    auto song = songs.Request("march", ClassOf<TextAsset>(), Blocking);
    auto flag = flags.Request("lion", ClassOf<Banner>(), Blocking);
    const Ref<Banner> banner = static_cast<Banner*>(flag->Asset());
    // Only the request holds the banner during this sweep, since a Ref does not keep its object
    // alive, as the end of the test shows.
    Bundle::UnloadUnusedAssets();
    flag = nullptr;
    song->Unload();
    ASSERT_TRUE(banner && banner->Song) << "a loaded asset refers to the song";

    auto& herald = SceneObject::Create("herald").AddComponent<Herald>();
    herald.Banner = banner;
    Bundle::UnloadUnusedAssets();
    ASSERT_TRUE(banner && banner->Song) << "a component refers to the banner";

    DestroyNow(&herald);
    Bundle::UnloadUnusedAssets();
    EXPECT_FALSE(banner);
    EXPECT_EQ(CountOf(ClassOf<TextAsset>()), 0u);
    // The bundle is still open, so the swept banner and its song can be loaded again.
    EXPECT_EQ(flags.Load<Banner>("lion")->Song->Bytes, "left, right");
}

// The package stays open between bundles, but a package put in its place is read anew.
TEST(Bundles, ComeFromThePackageThatIsThereNow) {
    TestClient client({.Files = HeraldryGame({{"assets/songs/march.txt", "left, right"}})});
    Bundle& before = OpenPackaged("songs/march.txt.bytes");
    EXPECT_EQ(before.Load<TextAsset>("march")->Bytes, "left, right");
    before.Unload();

    const TempDirectory other;
    const std::string replacement = Pack(other, HeraldryGame({{"assets/songs/march.txt", "left, left"}}));
    // The new package takes the path that the running application already uses, so no restart is
    // involved.
    Files::Replace(Application::Info.PackagePath, Files::Read(replacement));
    EXPECT_EQ(OpenPackaged("songs/march.txt.bytes").Load<TextAsset>("march")->Bytes, "left, left");
}

TEST(Bundles, BuiltInResourcesNeedNoLoaderAndOutlastARestart) {
    TestClient client(
        {.Files = HeraldryGame({
             {"assets/builtin/Court/Hymn.txt", "hymn"},
             {"assets/builtin/Court/Old/Hymn.txt", "old hymn"},
             {"assets/builtin/Courtyard.txt", "yard"},
             {"assets/flags/lion.asset", R"({"Class": "Banner", "Song": "builtin/Court/Hymn.txt"})"},
         })});
    const Ref<Object> hymn = BuiltIn::Load("Court/Hymn", ClassOf<TextAsset>());
    client.Restart();
    ASSERT_TRUE(hymn);
    // The banner's reference leads to the very object loaded before the restart, not to a second
    // copy.
    EXPECT_EQ(OpenPackaged("flags/lion.asset.bytes").Load<Banner>("lion")->Song, hymn);
    // Court matches as a folder: Hymn and Old/Hymn count, while Courtyard merely begins with the
    // same letters.
    EXPECT_THAT(BuiltIn::LoadAll("Court", ClassOf<TextAsset>()), SizeIs(2));
    EXPECT_EQ(BuiltIn::Load("Court", ClassOf<TextAsset>()), nullptr);
}

TEST(Bundles, MutatedOnesLoadRightOrNotAtAll) {
    DeclareHeraldry();
    const std::string words = std::string(300, 'a') + "bcd";
    BundleWriter writer;
    writer.Add({"a.txt", {{"a", "TextAsset"}}}, words);
    // The banner depends on a.txt in the bundle 'm', which is this same bundle, so Finish and the
    // file on disk must both use that name.
    writer.Add({"b.asset", {{"b", "Banner"}}, {{"m", "a.txt"}}}, R"({"Class": "Banner", "Song": "a.txt"})");
    const std::string bytes = writer.Finish("m");
    const TempDirectory directory;
    // A fixed seed gives the same mutations on every run, so a failure can be repeated.
    std::mt19937 random(7);
    int loaded = 0;
    for (int i = 0; i < 1500; ++i) {
        // Round 0 writes the intact bytes, which makes sure that at least one load can succeed.
        File(directory / "m", File::Mode::Create).Write(i == 0 ? bytes : Mutate(bytes, random));
        try {
            // A changed bundle may still load, but then the text must be exactly right. Any
            // exception other than Failure escapes the catch and fails the test.
            EXPECT_EQ(Bundle::Open(directory / "m").Load<Banner>("b")->Song->Bytes, words);
            ++loaded;
        } catch (const Failure& failure) {
            EXPECT_THAT(failure.what(),
                        AnyOf(StartsWith("cannot open the bundle '"), StartsWith("cannot load '")));
        }
        Objects::Clear();
    }
    // Fewer than 150 of the 1500 may load, so nearly all changes have to be noticed.
    EXPECT_THAT(loaded, AllOf(Gt(0), Lt(150)));
}

TEST(Bundles, AnIndexThatLiesFailsTheLoad) {
    DeclareHeraldry();
    // Each record gives a file, the assets it claims to hold and the files it depends on. In turn
    // they list a wrong class, one asset too many, a dependency on itself and one on a file that
    // is not in the bundle.
    const std::pair<BundleRecord, std::string> cases[] = {
        {{"a.txt", {{"a", "Banner"}}}, "a TextAsset that is not listed"},
        {{"a.txt", {{"a", "TextAsset"}, {"b", "Seal"}}}, "fewer assets"},
        {{"a.txt", {{"a", "TextAsset"}}, {{"m", "a.txt"}}}, "closes a cycle"},
        {{"a.txt", {{"a", "TextAsset"}}, {{"m", "b.txt"}}}, "the bundle 'm' lacks"},
    };
    const TempDirectory directory;
    for (const auto& [record, reason] : cases) {
        BundleWriter writer;
        writer.Add(record, "");
        Bundle& bundle = Bundle::Open(directory.Write("m", writer.Finish("m")));
        // Asking for Object accepts whatever class the index claims, so the request gets as far as
        // the lie. Opening succeeds, and the error comes from the load.
        EXPECT_THAT(bundle.Request("a", ClassOf<Object>(), Blocking)->Error(), HasSubstr(reason));
        Objects::Clear();
    }
}

}  // namespace
}  // namespace qel::test
