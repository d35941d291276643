#include "framework/scene/animation/bone_tex_player.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace qel::test {
namespace {

std::string SourceFile(std::string_view path) {
    std::ifstream file(SourcePath(path), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

GameFiles SoldierFiles() {
    const std::string folder = "examples/siege/assets/Soldiers/soldier_001/";
    return {{"assets/Soldiers/soldier_001/soldier_001.gltf", SourceFile(folder + "soldier_001.gltf")},
            {"assets/Soldiers/soldier_001/soldier_001_red.bonetex",
             SourceFile(folder + "soldier_001_red.bonetex")}};
}

BoneTexPlayerComponent& PlayerOf(const std::string& name) {
    SceneObject* object = SceneObject::Find(name);
    EXPECT_TRUE(object);
    auto players = object->GetComponents<BoneTexPlayerComponent>(SceneObject::Reach::Children);
    EXPECT_EQ(players.size(), 1u);
    return *players.front();
}

TEST(BoneTexPlayers, ShareTheirBakeAndPlayItsClips) {
    TestClient client({.Files = SoldierFiles()});
    client.Run(R"(
        for _, name in ipairs({"first", "second"}) do
            ResCache.AddSceneObject(SceneObject.New(name), "Soldiers/soldier_001/soldier_001_red")
        end
    )");
    client.Step(1);
    BoneTexPlayerComponent& first = PlayerOf("first");
    BoneTexPlayerComponent& second = PlayerOf("second");
    ASSERT_TRUE(first.Player() && second.Player());
    const auto& resources = first.Player()->res;
    EXPECT_EQ(resources, second.Player()->res);
    EXPECT_EQ(resources->players.size(), 2u);
    BoneTexAnimation& anim = *resources->anim;
    ASSERT_EQ(anim.clips.size(), 5u);
    EXPECT_EQ(anim.bonesChainLength, 8 * 3);
    EXPECT_EQ(anim.clips[0].name, "moving");
    EXPECT_EQ(anim.clips[0].frames.size(), 30u);
    EXPECT_EQ(anim.clips[2].wrapMode, BoneTexWrapMode::Once);
    EXPECT_EQ(anim.clips[1].pixelSegmentation, 30 * 24);
    // The exposed bone got its joint.
    ASSERT_EQ(first.Player()->joints.size(), 1u);
    EXPECT_EQ(first.Player()->joints[0]->GetSceneObject().Name(), "spear");

    // The attack plays once: it stops on its last frame, says so once, and its event comes on its frame.
    std::vector<std::string> finished;
    std::vector<int32_t> events;
    first.AnimNotifyStr = [&](const std::string& name) { finished.push_back(name); };
    first.Player()->onAnimEvent += [&](BoneTexPlayer&, int32_t id) { events.push_back(id); };
    first.PlayAnimationFroceWrap("attack", BoneTexWrapMode::Once, false, 0, false);
    client.Step(60);
    EXPECT_THAT(finished, testing::ElementsAre("attack"));
    EXPECT_THAT(events, testing::ElementsAre(1));
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_EQ(first.Player()->PlayingFrameIndex(), 29);

    // Out of sight, a player writes nothing; back in view, it shows its current frame at once.
    static const ShaderId frameId("_BoneTex_FrameIndex_PixelSegmentation");
    second.Player()->OnCullingChanged(false);
    second.Player()->cullingMode = BoneTexCullingMode::CullUpdateTransforms;
    client.Step(7);
    const float hidden = second.Player()->PropertyBlock().GetVector(frameId).x;
    second.Player()->OnCullingChanged(true);
    second.Player()->Advance(0);
    EXPECT_EQ(second.Player()->PropertyBlock().GetVector(frameId).x,
              float(second.Player()->PlayingFrameIndex()));
    EXPECT_NE(hidden, float(second.Player()->PlayingFrameIndex()));

    // A cross-fade blends from 0 to 1 over its length, on the blending material.
    first.PlayAnimation("moving", true, 0.2f);
    client.Step(5);
    EXPECT_TRUE(first.Player()->IsCrossFadeBlending());
    EXPECT_EQ(first.Player()->CurrentMaterial(), resources->mtrls[1].material.Get());
    EXPECT_TRUE(first.Player()->CurrentMaterial()->Keywords.Has("_BLEND_ON"));
    client.Step(10);
    EXPECT_FALSE(first.Player()->IsCrossFadeBlending());
    // A cross-fade to the looping clip that plays leaves it looping, whatever wrap mode it forces.
    first.PlayAnimationFroceWrap("moving", BoneTexWrapMode::Once, true, 0.2f, false);
    EXPECT_EQ(first.Player()->WrapMode(), BoneTexWrapMode::Loop);

    // The last player of the key takes the shared materials with it, but not the texture of the template.
    Texture* texture = resources->texture;
    Ref<Material> material = resources->mtrls[0].material.Get();
    client.Run("Object.Destroy(SceneObject.Find('first')); Object.Destroy(SceneObject.Find('second'))");
    client.Step(1);
    EXPECT_FALSE(material);
    EXPECT_TRUE(Ref<Texture>(texture));
    EXPECT_TRUE(BoneTexPlayerComponent::PlayerManager().items.empty());
    client.Run("ResCache.AddSceneObject(SceneObject.New('third'), 'Soldiers/soldier_001/soldier_001_red')");
    client.Step(1);
    EXPECT_EQ(PlayerOf("third").Player()->res->texture.Get(), texture);
}

TEST(BoneTexPlayers, DissolveOnceShareByGuidAndClampTheirFirstClip) {
    TestClient client({.Files = SoldierFiles()});
    client.Run(R"(
        for _, name in ipairs({"first", "second"}) do
            ResCache.AddSceneObject(SceneObject.New(name), "Soldiers/soldier_001/soldier_001_red")
        end
    )");
    SceneObject* holder = SceneObject::Find("second");
    auto& second = *holder->GetComponents<BoneTexPlayerComponent>(SceneObject::Reach::Children)[0];
    second.defaultPlayingClipIndex = 99;  // Beyond the clips: the last one plays.
    client.Step(1);
    BoneTexPlayerComponent& first = PlayerOf("first");
    ASSERT_TRUE(first.Player() && second.Player());
    EXPECT_EQ(second.Player()->PlayingClipName(), "victory");
    EXPECT_EQ(first.Player()->PlayingClipName(), "moving");
    // Without keys, the two share by the bake's guid.
    EXPECT_TRUE(first.UniqueKey.empty());
    EXPECT_EQ(first.Player()->res, second.Player()->res);

    int ended = 0;
    first.DoDissolve(1, 0, 0.3f, 0, Color{1, 0.5f, 0, 1}, 0.1f, [&] { ++ended; });
    EXPECT_TRUE(first.Player()->OnDissolve());
    EXPECT_EQ(first.Player()->CurrentMaterial(), first.Player()->res->mtrls[2].material.Get());
    EXPECT_TRUE(client.StepUntil([&] { return ended > 0; }));
    client.Step(5);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(first.Player()->OnDissolve());

    // A new dissolve ends the running one first, which calls its callback.
    int before = 0, after = 0;
    first.DoDissolve(1, 0, 10, 0, Color{1, 1, 1, 1}, 0, [&] { ++before; });
    first.DoDissolve(1, 0, 10, 0, Color{1, 1, 1, 1}, 0, [&] { ++after; });
    first.StopDissolve();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);

    Material& special = Create<Material>();
    first.Player()->SetupSpecialMaterial(&special);
    EXPECT_EQ(first.Player()->mr->SharedMaterial(), &special);
    EXPECT_EQ(first.Player()->clearSpecialMaterial(), &special);
    EXPECT_NE(first.Player()->mr->SharedMaterial(), &special);

    // A callback may destroy its own character at once: a dissolve's end, a clip's end and a frame event.
    first.DoDissolve(1, 0, 0, 0, Color{1, 1, 1, 1}, 0, [&] { DestroyNow(SceneObject::Find("first")); });
    second.AnimNotifyStr = [&](const std::string&) { DestroyNow(holder); };
    second.PlayAnimationFroceWrap("attack", BoneTexWrapMode::Once, false, 0, false);
    EXPECT_TRUE(
        client.StepUntil([&] { return !SceneObject::Find("first") && !SceneObject::Find("second"); }));
    client.Run(R"(
        for _, name in ipairs({"third", "fourth"}) do
            ResCache.AddSceneObject(SceneObject.New(name), "Soldiers/soldier_001/soldier_001_red")
        end
    )");
    client.Step(1);
    BoneTexPlayerComponent& third = PlayerOf("third");
    third.Player()->onAnimEvent += [&](BoneTexPlayer&, int32_t) { DestroyNow(SceneObject::Find("third")); };
    third.PlayAnimationFroceWrap("attack", BoneTexWrapMode::Once, false, 0, false);
    EXPECT_TRUE(client.StepUntil([&] { return !SceneObject::Find("third"); }));
    client.Step(2);
    EXPECT_TRUE(PlayerOf("fourth").IsPlaying());
}

}  // namespace
}  // namespace qel::test
