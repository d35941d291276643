/*
 * Checks who holds a loaded asset and when that hold ends. The tests run a TestClient on the
 * HeraldryGame files, attach assets or load scenes, destroy the holders and compare counts, read
 * as RefCount in script or as the text of LoaderCounts. A loader whose count is 0 stays listed
 * until DisposeWarmLoaders, so that call comes before a check for an empty list. The last test
 * mixes the same calls at random, with restarts between them, and requires that nothing is left
 * over.
 */
#include "engine/world/application.h"
#include "engine/world/scene.h"
#include "framework/resources/attach/attach.h"
#include "framework/resources/attach/release_on_destroy.h"
#include "framework/resources/res_cache.h"
#include "support/heraldry.h"

#include <gmock/gmock.h>

#include <random>

namespace qel::test {
namespace {

using namespace testing;

TEST(AttachCalls, MakeInstancesThatHoldTheirTemplate) {
    TestClient client({.Files = HeraldryGame()});
    client.Run(R"(
        camp = SceneObject.New("camp")
        camp.Layer = 5
        knight = ResCache.AddSceneObject(camp, "army/foot/knight.object")
        herald = knight:GetComponent(Herald)
        ResCache.LoadInstanceSceneObject("army/foot/knight.object", function(_, ...) free, knights = ... end)
        ResCache.LoadInstanceSceneObject("army/foot/archer", function(_, ...) sleeper, archers = ... end)
        archer = ResCache.CacheSceneObject(camp, "army/foot/archer")
        ResCache.CacheSceneObjectAsync(camp, "army/foot/archer"))");
    // Added under the camp, the knight takes its layer, sits at local zero and already has its
    // parent when it wakes. The free instance below has no parent, and keeps its own layer 3 and
    // position.
    EXPECT_EQ(client.Eval("knight.Name, knight.Layer, herald.WokeUnder, knight.Transform:GetLocalPosition()"),
              "knight, 5, camp, 0, 0, 0");
    EXPECT_EQ(client.Eval("herald.Banner.Motto, herald.Hand == knight.Transform:Find('Arm/Hand')"),
              "Onward, true");
    EXPECT_EQ(client.Eval("free.Layer, free:GetComponent(Herald).WokeUnder, free.Transform:GetPosition()"),
              "3, nothing, 1, 2, 3");
    client.Run("other = archer:GetComponent(Herald)");
    // Both archers come from the same file, but LoadInstanceSceneObject hands its instance over
    // inactive, while CacheSceneObject gives an active one.
    EXPECT_EQ(
        client.Eval(
            "sleeper.IsActiveSelf, archer.IsActiveSelf, other.Seal.Name, other.Chief.Banner == other.Banner"),
        "false, true, kent, true");

    // A copy of an instance holds nothing; the camp holds one reference for both its archers.
    const std::pair<const char*, const char*> steps[] = {{"Object.Instantiate(knight)", "2, 2"},
                                                         {"archer", "2, 2"},
                                                         {"knight", "1, 2"},
                                                         {"camp", "1, 1"},
                                                         {"free", "0, 1"}};
    // The steps build on each other. Knights start at 2, for knight and free, and archers at 2,
    // for sleeper and the camp. Destroying one archer changes nothing, as the camp holds that
    // reference; the 1 left at the end is sleeper's.
    for (const auto& [victim, counts] : steps)
        EXPECT_EQ(client.Run(
                      fmt::format("Object.DestroyNow({}) return knights.RefCount, archers.RefCount", victim)),
                  counts);
}

TEST(AttachCalls, GiveTheReferenceBackWhenTheTargetIsGone) {
    TestClient client({.Files = HeraldryGame()});
    // The camp is destroyed while the load is under way. The callback must still come, with false
    // and nil, and its third argument shows that the count is back at 0.
    client.Run(R"(
        camp = SceneObject.New("camp")
        ResCache.AddSceneObjectAsync(camp, "army/foot/knight", function(...) report = { ... } end)
        Object.Destroy(camp))");
    client.StepUntil("report");
    EXPECT_EQ(client.Eval("report[1], report[2], report[3].RefCount"), "false, nil, 0");
    EXPECT_EQ(client.Eval("ResCache.AddSceneObject(camp, 'army/foot/knight'), report[3].RefCount"), "nil, 0");
    EXPECT_THAT(client.ErrorOf("ResCache.AddSceneObject(7, 'army/foot/knight')"), HasSubstr("SceneObject"));

    client.Run("ResCache.PreloadSceneObject('army/foot/knight', function(_, t) template = t end)");
    EXPECT_THAT(client.ErrorOf("ResCache.AddChild(SceneObject.New(), template)"), HasSubstr("must stay"));
    // Layer -1 means the parent's, here 5, and 31 is the highest that is used as given. 32 and -2
    // are out of range, and the child ends on 0. The leading nil is for camp, a child already
    // destroyed.
    EXPECT_EQ(client.Run(R"(
        local parent, layers = SceneObject.New(), {}
        parent.Layer = 5
        for i, layer in ipairs { -1, 31, 32, -2 } do layers[i] = ResCache.AddChild(parent, SceneObject.New(), layer).Layer end
        return ResCache.AddChild(parent, camp), unpack(layers))"),
              "nil, 5, 31, 0, 0");
}

TEST(AttachCalls, ThePatternBindsToAWidgetAndLeaksNothingWhenItsStepDeclinesOrThrows) {
    using namespace ResCache;
    TestClient client({.Files = HeraldryGame()});
    // Makes Herald count as the widget of its object, so that what is attached to either ends up
    // with the same holder.
    ReleaseOnDestroy::FindUIWidget = [](SceneObject& object) { return object.GetComponent<Herald>(); };
    SceneObject& object = SceneObject::Create("sign");
    const Target<Herald> widget = &object.AddComponent<Herald>();
    // An asset's loader keeps one reference to the loader of its bytes while it is listed, even
    // when its own count is 0.
    const std::string song = "songs/march.txt", unheld = "songs/march.txt.bytes:1 songs/march.txt:0";

    // Declining is quiet: the one error below comes from the step that throws. Both must give back
    // the reference taken for them.
    Attach<TextAsset>(widget, song,
                      [](auto&, auto&, Binding& binding) -> Object* { return binding.Decline(), nullptr; });
    Attach<TextAsset>(widget, song, [](auto&, auto&, Binding&) -> Object* { throw Failure("no room"); });
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("no room")));
    EXPECT_EQ(LoaderCounts(), unheld);

    // The second round takes no further reference, so the count below is 1.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Attach<TextAsset>(widget, song, HandBack)->Bytes, "left, right");
    EXPECT_THAT(AttachAll(&object, "rolls/peers", ClassOf<Seal>()), Optional(SizeIs(2)));
    AttachAllAsync(&object, "rolls/peers", ClassOf<Seal>(), nullptr);
    EXPECT_EQ(LoaderCounts(),
              "rolls/peers.roll.bytes:1 rolls/peers:1 songs/march.txt.bytes:1 songs/march.txt:1");
    EXPECT_THAT(object.Components(), SizeIs(2));
    // The rolls were attached to the object, yet they are let go with the widget, because
    // FindUIWidget leads from one to the other.
    ReleaseOnDestroy::OnDestroyUIWidget(*widget);
    EXPECT_EQ(LoaderCounts(), "rolls/peers.roll.bytes:1 rolls/peers:0 " + unheld);
}

TEST(AttachCalls, AHolderThatOutlivesARestartStartsEmpty) {
    TestClient client({.Files = HeraldryGame({{"assets/builtin/Hymn.txt", "hymn"}})});
    const auto* hymn = ResCache::LoadDefaultAsset<TextAsset>("Hymn");
    // The camp lives through the restart, but the reference taken here does not. If its holder
    // still believed that it had the knight, the second call would take no new reference, and
    // destroying the camp would give back one that it does not own.
    client.Run("ResCache.CacheSceneObject(SceneObject.New('camp'), 'army/foot/knight')");
    client.Restart();
    client.Run("ResCache.CacheSceneObject(SceneObject.Find('camp'), 'army/foot/knight') "
               "Object.DestroyNow(SceneObject.Find('camp'))");
    DisposeWarmLoaders();
    EXPECT_EQ(LoaderCounts(), "");
    EXPECT_THAT(ResCache::LoadDefaultAllAssets("Hymn", ClassOf<TextAsset>()), ElementsAre(hymn));
}

TEST(SceneLoading, HoldsTheBundleForEachLoadedSceneAndRestoresTheTimeSlice) {
    TestClient client(
        {.Files = HeraldryGame({{"assets/ruins/keep.scene", R"({"Objects": [{"Name": "Rubble"}]})"},
                                {"assets/builtin/Menu.scene", "{}"}})});
    // Case does not matter in a scene name, so KEEP finds keep. The last two requests add nothing
    // to seen: nowhere leads to no scene, and maps/keep has no hall. The failed Single load must
    // leave the open scenes alone.
    client.Run(R"(
        seen = {}
        function note(scene) seen[#seen + 1] = scene.Path end
        SceneUtils.LoadScene("KEEP", "maps/keep", SceneLoadMode.Additive, note)
        SceneUtils.LoadSceneAsync("keep", "ruins/keep.scene", SceneLoadMode.Additive, note)
        SceneUtils.LoadSceneAsync("keep", "nowhere", SceneLoadMode.Additive, note)
        SceneUtils.LoadScene("hall", "maps/keep", SceneLoadMode.Single, note))");
    EXPECT_EQ(Application::UploadTimeSlice, 8);
    client.StepUntil("#seen == 2");
    EXPECT_EQ(Application::UploadTimeSlice, 2);
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("there is no scene 'hall'")));
    EXPECT_EQ(client.Eval("unpack(seen)"), "maps/keep.scene, ruins/keep.scene");

    // If the loaded scenes did not hold their bundles, this would drop what the gate's banner
    // still needs.
    DisposeWarmLoaders();
    client.Run("gate = SceneObject.Find('Gate'):GetComponent(Herald)");
    EXPECT_EQ(client.Eval("gate.Banner.Song.Text, gate.Hand.Name, SceneUtils.GetSceneCount()"),
              "left, right, Moat, 3");
    EXPECT_EQ(client.Run(R"(
        local none, cart = SceneUtils.GetSceneByName("hall"), SceneObject.New()
        SceneUtils.MoveSceneObjectToScene(cart, "hall")
        SceneUtils.MoveSceneObjectToScene(cart, "keep")
        return none.IsValid, SceneUtils.SetActiveScene(none), cart.Scene.Path)"),
              "false, false, maps/keep.scene");

    // Two open scenes are named keep, and the name goes to the one loaded first. So the scene from
    // maps is unloaded, and the one from ruins keeps its reference.
    client.Run("SceneUtils.UnloadScene('keep', note)");
    client.StepUntil("#seen == 3");
    DisposeWarmLoaders();
    EXPECT_EQ(LoaderCounts(), "ruins/keep.scene.bytes:1 ruins/keep.scene:1");
    client.Run("SceneUtils.LoadScene('Menu', SceneLoadMode.Single, function(scene) menu = scene end)");
    client.StepUntil("menu");
    DisposeWarmLoaders();
    // An empty list of loaders followed by build index 1 reads as "1", so one comparison checks
    // both.
    EXPECT_EQ(LoaderCounts() + client.Eval("menu.BuildIndex"), "1");

    client.Run("SceneUtils.LoadSceneAsync('keep', 'maps/keep', SceneLoadMode.Single)");
    // The load is still pending here. The restart must restore the time slice and drop the load
    // for good.
    client.Restart();
    EXPECT_EQ(Application::UploadTimeSlice, 2);
    client.Step(5);
    EXPECT_FALSE(SceneManager::FindByName("keep"));
}

TEST(ResourcesThreads, ARandomRunEndsWithEveryCountBalanced) {
    // Each expected callback raises pending until it comes, so a lost one keeps pending above 0.
    // camp makes its object anew if the last was destroyed, and check accepts nil for paths that
    // give no instance. A restart runs the script again, which empties held and sets pending to 0.
    // clear is a global looked up when its action runs, so it can be defined after the table.
    constexpr char Script[] = R"(
        local paths = { "army/foot/knight", "army/foot/Knight.object", "army/foot/archer", "army/foot/nobody", "x" }
        local groups, held = { "a", "b" }, {}
        pending = 0
        local function pick(list, n) return list[n % #list + 1] end
        local function camp(n) return SceneObject.Find("camp" .. n % 3) or SceneObject.New("camp" .. n % 3) end
        local function check(instance)
            local herald = instance and instance:GetComponent(Herald)
            assert(not herald or herald.Banner.Song.Text == "left, right")
        end
        local function expect(action)
            pending = pending + 1
            return function(...) pending = pending - 1 if action then action(...) end end
        end
        local function arrived(_, instance) check(instance) end
        actions = {
            function(n, m) check(ResCache.AddSceneObject(camp(n), pick(paths, m))) end,
            function(n, m) check(ResCache.CacheSceneObject(camp(n), pick(paths, m))) end,
            function(n, m) ResCache.AddSceneObjectAsync(camp(n), pick(paths, m), expect(arrived)) end,
            function(n, m) ResCache.CacheSceneObjectAsync(camp(n), pick(paths, m), expect(arrived)) end,
            function(_, m) ResCache.PreloadSceneObject(pick(paths, m), expect(arrived)) end,
            function(_, m) ResManager.TryLoadAsset(pick(paths, m), expect()) end,
            function() ResManager.LoadSceneAsync("maps/keep", expect(function(_, l) held[#held + 1] = l end)) end,
            function(n) if #held > 0 then table.remove(held):Release(n % 2 == 0) end end,
            function(n, m)
                ResCache.ReleasePreload(pick(groups, n))
                ResCache.PreloadAssets(pick(groups, n), { pick(paths, m), "maps/keep" }, expect())
            end,
            function(n) Object.Destroy(camp(n)) end,
            function() clear() end,
        }
        function clear()
            for n = 0, 2 do Object.DestroyNow(camp(n)) end
            for _, group in ipairs(groups) do ResCache.ReleasePreload(group) end
            while #held > 0 do table.remove(held):Release() end
        end
        function main() end)";
    TestClient client({.Files = HeraldryGame({{"src/main.lua", Script}})});
    const size_t objects = Objects::All().size();
    // The standard fixes the sequence of mt19937, and draw takes a plain remainder instead of a
    // library distribution, so the fixed seed gives the same run everywhere.
    std::mt19937 random(4);
    const auto draw = [&](int count) { return int(random() % count); };
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 100; ++i) {
            client.Run(fmt::format("actions[{} % #actions + 1]({}, {})", draw(1000), draw(6), draw(5)));
            // Stepping after only about half of the actions lets loads overlap with later calls,
            // destruction and restarts.
            if (draw(2) == 0) client.Step();
            if (draw(4) == 0) DisposeWarmLoaders();
            if (draw(80) == 0) client.Restart();
        }
        // This has to come before clear, because a late callback can still add a loader to held.
        client.StepUntil("pending == 0");
        client.Run("clear()");
        client.Step();
        DisposeWarmLoaders();
        client.Step();
        // The list must be empty, not merely at zero counts. The rounds share one client, so the
        // test stops at the first leftover instead of carrying it into the next round.
        ASSERT_EQ(LoaderCounts(), "") << "round " << round;
        ASSERT_EQ(Objects::All().size(), objects) << "round " << round;
    }
}

}  // namespace
}  // namespace qel::test
