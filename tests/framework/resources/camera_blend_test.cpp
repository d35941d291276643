/*
 * Loads camera blend settings into a brain through Lua and follows them from two sides: the blend
 * the brain then picks, and the references held on the loaders. One asset is loaded, another is
 * tried on a nil and on a destroyed brain, and then it replaces the first before the brain goes.
 * HeldOf reduces the loader list to one number per path, so counts from before and after can be
 * compared.
 */
#include "framework/resources/loaders/abstract_loader.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

/// The references that loaders of `path` hold.
int32_t HeldOf(std::string_view path) {
    int32_t held = 0;
    for (const auto& loader : AbstractLoader::All()) {
        if (loader->Url().find(path) != std::string::npos) held += loader->RefCount();
    }
    return held;
}

TEST(LoadCameraBlend, GivesTheBrainItsCustomBlendsAndLoadsNothingForAGoneBrain) {
    TestClient client({.Files = {{"assets/cameras/blends.asset", R"({"Class": "CameraBlendSettings",
        "CustomBlends": [{"From": "*", "To": "close", "Blend": {"Style": "HardOut", "Time": 0.5}}]})"},
                                 {"assets/cameras/other.asset", R"({"Class": "CameraBlendSettings"})"}}});
    client.Run(R"(
        brain = SceneObject.New("brain"):AddComponent(VirtualCameraBrain)
        ResCache.LoadCameraBlend(brain, "cameras/blends")
        local close = SceneObject.New("close"):AddComponent(VirtualCamera)
        blend = brain:BlendBetween(SceneObject.New("wide"):AddComponent(VirtualCamera), close))");
    // No rule names "wide", so the match has to come through the "*" entry.
    EXPECT_EQ(client.Eval("brain.CustomBlends.Name, blend.Style == CameraBlendStyle.HardOut, blend.Time"),
              "blends, true, 0.5");
    EXPECT_THAT(client.TakeErrors(), IsEmpty());

    client.Run(R"(
        ResCache.LoadCameraBlend(nil, "cameras/other")
        local gone = SceneObject.New("gone"):AddComponent(VirtualCameraBrain)
        Object.DestroyNow(gone.SceneObject)
        ResCache.LoadCameraBlend(gone, "cameras/other"))");
    EXPECT_EQ(HeldOf("cameras/other"), 0);
    client.Run("ResCache.LoadCameraBlend(brain, 'cameras/other')");
    EXPECT_EQ(client.Eval("brain.CustomBlends.Name"), "other");
    // Counted after the replacement: both sums fall by one at the destruction, so replacing
    // CustomBlends does not release the first asset.
    const int32_t blends = HeldOf("cameras/blends"), other = HeldOf("cameras/other");
    EXPECT_GT(other, 0);
    client.Run("Object.DestroyNow(brain.SceneObject)");
    EXPECT_EQ(HeldOf("cameras/blends"), blends - 1) << "the brain held a reference of each";
    EXPECT_EQ(HeldOf("cameras/other"), other - 1);
}

}  // namespace
}  // namespace qel::test
