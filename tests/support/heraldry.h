#pragma once

#include "engine/assets/asset_type.h"
#include "engine/world/scene_object.h"
#include "support/test_client.h"

#include <atomic>

/// Asset types and a small game for the tests of bundles and loaders.
namespace qel::test {

/// Loaded from its declaration alone.
struct Banner : Object {
    std::string Motto;
    Ref<TextAsset> Song;
};

/// A ".roll" file is a Roll, with one Seal for each of its words and those of its companion "<file>.more".
/// Each seal costs an upload. The word "blot" fails the decoding, "smudge" the finishing, and "tear" its
/// upload.
struct Roll : Object {
    static inline std::atomic<int> DecodedOnPool = 0, DecodedOnMain = 0;
    static inline int Finished = 0, Uploaded = 0;

    /// What each finishing and each upload takes at least.
    static inline double Seconds = 0;
};
struct Seal : Object {};

struct Herald : Component {
    Ref<test::Banner> Banner;
    Ref<test::Seal> Seal;
    Ref<Transform> Hand;
    Ref<Herald> Chief;
    std::string WokeUnder;

    void Wake() override;
};

/// Declares all classes, and the above. Call it before packing.
void DeclareHeraldry();

/// "army/foot/knight.object" and "archer.object" share a bundle. Both need "flags/lion.asset", which needs
/// "songs/march.txt"; the archer also needs "rolls/peers.roll". "maps/keep.scene" needs the flag too. `more`
/// adds and replaces files; `lazy` is the JSON for the lazy patterns. Declares the classes.
GameFiles HeraldryGame(GameFiles more = {}, const std::string& lazy = "[]");

/// "url:count" for each loader, in alphabetical order. Those of the manifest and of "content/" are left out.
std::string LoaderCounts();

/// Trims with thresholds of 0, until nothing warm is left.
void DisposeWarmLoaders();

}  // namespace qel::test
