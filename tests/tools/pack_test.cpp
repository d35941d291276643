/*
 * Packs small games into temporary directories and checks what comes of it: the package, the
 * downloadable files under out/cdn, and the refusal of broken sources. Three of the four tests go
 * through Pack with the files that HeraldryGame supplies, changed or extended by the test; the
 * other calls ImportAssets on bare folders. Listed reads what a pack wrote, so it needs a finished
 * Pack into the same directory, and a second Pack there changes its answer.
 */
#include "engine/assets/package.h"
#include "engine/base/files.h"
#include "framework/core/resource_versions.h"
#include "support/heraldry.h"
#include "tools/pack/asset_sources.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

/// The entries of the version list, by path.
std::map<std::string, Json> Listed(const TempDirectory& directory) {
    // The map sorts by path, so the tests that walk it see a settled order whatever the order of
    // the list.
    std::map<std::string, Json> entries;
    const Json list = Json::Parse(Files::Read(directory / "out/cdn/version.json"));
    for (const Json& entry : list["resources"].Elements()) entries[*entry["path"].AsString()] = entry;
    return entries;
}

TEST(Packer, ListsEveryUpdatableFileAndLeavesLazyBundlesOutOfThePackage) {
    const TempDirectory directory;
    // The accents and the space in this name put the later check of res to work. The lazy pattern
    // has a capital although the bundle is listed as maps/keep.scene.bytes, so letter case must
    // not matter in the match.
    const Package package(Pack(directory, HeraldryGame({{"assets/Été 1.txt", "warm"}}, R"(["Maps/*"])")));
    const auto listed = Listed(directory);
    EXPECT_THAT(listed, IsSupersetOf({Key("Android"), Key("config.json"), Key("src/main.lua"),
                                      Key("army/foot.bytes"), Key("maps/keep.scene.bytes")}));
    EXPECT_EQ(package.Read("Bundles/Android/version.json"), Files::Read(directory / "out/cdn/version.json"));

    for (const auto& [path, entry] : listed) {
        SCOPED_TRACE(path);
        const std::string res = *entry["res"].AsString(), md5 = *entry["md5"].AsString();
        // The digest is part of the stored file's name, so the list alone is enough to find the
        // file, and changed content lands beside the old file.
        const std::string bytes = Files::Read(directory / "out/cdn/res/" + res + "." + md5);
        EXPECT_THAT(res, MatchesRegex("[A-Za-z0-9./_-]+"));
        EXPECT_EQ(std::pair(QelUtils::CalcMD5(bytes), std::ssize(bytes)),
                  std::pair(md5, *entry["size"].AsInteger()));

        const bool isLazy = path.starts_with("maps/");
        // Scripts keep their own path in the package and the rest goes below the platform's
        // folder: config.json is looked up as Bundles/Android/config.json.
        const std::string name = path.starts_with("src/") ? path : "Bundles/Android/" + path;
        EXPECT_EQ(entry["type"].AsInteger(), isLazy ? 4 : 1);
        // One branch runs, so Read is not tried on a lazy bundle, which the package must not hold.
        EXPECT_TRUE(isLazy ? !package.Contains(name) : package.Read(name) == bytes);
    }
}

TEST(Packer, GivesTheSameBytesTwiceAndChangesOneBundleForOneAsset) {
    const TempDirectory first, second;
    // Packing into two directories also shows that the directory's own path does not leak into the
    // bytes.
    EXPECT_EQ(Files::Read(Pack(first, HeraldryGame())), Files::Read(Pack(second, HeraldryGame())));

    // Three other bundles depend on this one.
    Pack(second, HeraldryGame({{"assets/songs/march.txt", "right, left"}}));
    std::vector<std::string> changed;
    // The first directory still has the unchanged game, while the second was packed again over its
    // earlier output.
    const auto before = Listed(first);
    for (const auto& [path, entry] : Listed(second)) {
        if (before.at(path).ToString() != entry.ToString()) changed.push_back(path);
    }
    // The entries of the dependent bundles stay as they were, so one changed asset costs a player
    // one download.
    EXPECT_THAT(changed, ElementsAre("songs/march.txt.bytes"));
    EXPECT_THAT(Files::List(second / "out/cdn/res/songs"), SizeIs(2)) << "older clients still want theirs";
}

TEST(Packer, LetsTheGameOverrideTheBaseAndLeavesOutCompanionsAndHiddenFiles) {
    DeclareHeraldry();
    const TempDirectory directory;
    // Each file holds its own name, so the packed bytes tell which folder they came from.
    for (const char* name :
         {"base/a.txt", "base/b.txt", "game/A.txt", "game/.git/c", "base/d.roll", "game/d.roll.more"})
        directory.Write(name, name);
    std::map<std::string, std::string> packed;
    for (const auto& [key, source] : ImportAssets({directory / "base", directory / "game"}))
        packed[source.Record.Path] = source.Bytes;
    // The later folder wins: game/A.txt replaces base/a.txt despite the letter case, and its
    // spelling is kept. The companion d.roll.more is no asset of its own; its bytes follow those
    // of d.roll, even from another folder.
    EXPECT_THAT(packed, ElementsAre(Pair("A.txt", "game/A.txt"), Pair("b.txt", "base/b.txt"),
                                    Pair("d.roll", "base/d.rollgame/d.roll.more")));
}

TEST(Packer, RefusesABrokenSourceWithItsFileAndTheReason) {
    // Wraps bare JSON members, without braces, in an object that has one Herald component.
    const auto herald = [](std::string fields) {
        return R"({"Components": [{"Class": "Herald", )" + fields + "}]}";
    };
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"assets/x.object", "{,}", "line 1"},
        {"assets/x.json", "[1", "line 1"},
        {"assets/x.object", R"({"Colour": 1})", "SceneObject has no field 'Colour'"},
        {"assets/x.object", R"({"Components": [{"Class": "Jester"}]})", "no component 'Jester'"},
        {"assets/x.object", R"({"Components": [{"Class": "QelApp"}]})", "no component 'QelApp'"},
        {"assets/x.object", R"({"Children": [{"Name": "A", "Transform": {"LocalScale": "big"}}]})",
         "object '/A': Transform.LocalScale"},
        {"assets/x.object", R"({"Children": {}})", "an array for \"Children\""},
        {"assets/x.scene", R"({"Objects": [{}]})", "\"Name\""},
        {"assets/x.scene", R"({"Object": []})", "no field 'Object'"},
        {"assets/x.asset", R"({"Class": "Herald"})", "no asset 'Herald'"},
        {"assets/x.object", herald(R"("Banner": "flags/wolf.asset")"),
         "Herald.Banner: there is no asset 'flags/wolf.asset'"},
        {"assets/x.object", herald(R"("Banner": "songs/march.txt")"), "'songs/march.txt' holds no Banner"},
        {"assets/x.object", herald(R"("Seal": "rolls/peers.roll#bath")"), "no Seal named 'bath'"},
        {"assets/x.object", herald(R"("Hand": "/Arm")"), "no object '/Arm'"},
        {"assets/x.scene",
         R"({"Objects": [{"Name": "A"}, {"Name": "B", "Components": [{"Class": "Herald", "Chief": "/A"}]}]})",
         "'/A' has no Herald"},
        {"assets/x.roll", "york york", "two of Seal named 'york'"},
        {"assets/army/foot/Knight.object", "{}", "only letter case"},
        {"assets/army/foot/orders.txt", "", "gets a TextAsset named 'orders' from"},
        {"assets/army/foot/knight.object", herald(R"("Chief": "army/foot/archer.object")"),
         "cycle of assets"},
        {"assets/army/foot/page.object", herald(R"("Chief": "scout.object")"), "cycle of bundles"},
        {"assets/builtin/x.object", herald(R"("Banner": "flags/lion.asset")"), "it is built in"},
        {"app.json", R"({"lazy": ["mops/*"]})", "'mops/*' matches no asset"},
        {"app.json", R"({"lazy": "maps/*"})", "an array of strings"},
    };
    // These set up collisions for the cases below. orders.csv clashes with an added orders.txt.
    // scout refers to knight in army/foot, so a page in army/foot that refers to scout makes the
    // two bundles need each other, though no asset leads back to itself.
    const GameFiles others = {{"assets/army/foot/orders.csv", ""},
                              {"assets/scout.object", herald(R"("Chief": "army/foot/knight.object")")}};
    const TempDirectory directory;
    const std::string package = Pack(directory, HeraldryGame(others)), sound = Files::Read(package);
    for (const auto& [file, content, reason] : cases) {
        // A fresh copy for each case keeps one broken file from spoiling the next.
        GameFiles files = HeraldryGame(others);
        files[file] = content;
        const std::string named = reason == "cycle of bundles" ? "assets/scout.object" : file;
        EXPECT_THAT([&] { Pack(directory, files); },
                    ThrowsMessage<Failure>(AllOf(HasSubstr(named), HasSubstr(reason))));
    }
    // Every refused pack aimed at this same package, and none may have touched the good one.
    EXPECT_EQ(Files::Read(package), sound);
}

}  // namespace
}  // namespace qel::test
