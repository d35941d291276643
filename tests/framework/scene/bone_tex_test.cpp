#include "framework/scene/animation/bone_tex_player.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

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

// A copy of a character brings its joints along: its player takes the joint of each exposed bone that it finds
// instead of making another, and lets go of a joint of no bone of its own, keeping what hangs on it.
TEST(BoneTexPlayers, ReuseTheJointsOfACopyAndDropThoseOfNoBone) {
    TestClient client({.Files = SoldierFiles()});
    client.Run("ResCache.AddSceneObject(SceneObject.New('first'), 'Soldiers/soldier_001/soldier_001_red')");
    client.Step(1);
    BoneTexPlayerComponent& first = PlayerOf("first");
    ASSERT_TRUE(first.Player());
    ASSERT_EQ(first.Player()->joints.size(), 1u);
    BoneTexPlayerJoint& spear = *first.Player()->joints[0];
    EXPECT_EQ(spear.bone.Get(), &spear.GetTransform());
    SceneObject& character = first.GetSceneObject();
    SceneObject& old = SceneObject::Create("old");
    old.GetTransform().SetParent(&character.GetTransform(), false);
    auto& stale = old.AddComponent<BoneTexPlayerJoint>();
    stale.Init(4, "a bone of another bake");
    SceneObject& flag = SceneObject::Create("flag");
    flag.GetTransform().SetParent(&old.GetTransform(), false);
    flag.GetTransform().SetLocalPosition({0, 2, 0});
    SceneObject::Create("shield").GetTransform().SetParent(&spear.GetTransform(), false);

    SceneObject& copy = character.Instantiate();
    client.Step(1);
    auto players = copy.GetComponents<BoneTexPlayerComponent>(SceneObject::Reach::Children);
    ASSERT_EQ(players.size(), 1u);
    ASSERT_TRUE(players[0]->Player());
    const auto& joints = players[0]->Player()->joints;
    ASSERT_EQ(joints.size(), 1u);
    const auto all = copy.GetComponents<BoneTexPlayerJoint>(SceneObject::Reach::Children, true);
    ASSERT_EQ(all.size(), 1u) << "the copied joint serves, and the stale one went";
    EXPECT_EQ(all[0], joints[0].Get());
    EXPECT_EQ(joints[0]->boneGUID, spear.boneGUID);
    EXPECT_EQ(joints[0]->bone.Get(), &joints[0]->GetTransform());
    EXPECT_TRUE(joints[0]->GetTransform().Find("shield")) << "what hangs on a kept joint stays there";
    Transform* moved = copy.GetTransform().Find("flag");
    ASSERT_TRUE(moved) << "what hung on the stale joint hangs on the character";
    EXPECT_EQ(moved->LocalPosition(), Vector3(0));
    EXPECT_FALSE(copy.GetTransform().Find("old"));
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

/// A soldier whose fall moves the character instead of its hips.
GameFiles FallingSoldierFiles() {
    GameFiles files = SoldierFiles();
    files["assets/Soldiers/soldier_001/soldier_001_falls.bonetex"] = R"({"Model": "soldier_001.gltf",
        "Loop": ["moving", "idle", "victory"], "RootMotion": ["die"], "LodDistances": [40, 90],
        "LodMeshes": ["soldier_lod1", "soldier_lod2"], "Events": {"attack": [{"frameIndex": 18, "eventId": 1}]}})";
    return files;
}

TEST(BoneTexPlayers, ShowPlainerMeshesFarAwayAndMoveByTheirRoot) {
    TestClient client({.Files = FallingSoldierFiles()});
    client.Run(R"(
        local eye = SceneObject.New("eye")
        eye.Tag = "MainCamera"
        eye:AddComponent(Camera)
        for i, distance in ipairs({10, 60, 120, 20}) do
            local place = SceneObject.New("at" .. distance)
            place.Transform.Position = Vector3.New(0, 0, distance)
            ResCache.AddSceneObject(place, "Soldiers/soldier_001/soldier_001_falls")
        end
    )");
    client.Step(2);
    BoneTexPlayerComponent& near = PlayerOf("at10");
    const std::shared_ptr<BoneTexResources> resources = near.Player()->res;  // Outlives the near player.
    const BoneTexAnimation& anim = *resources->anim;
    ASSERT_EQ(anim.lodMeshes.size(), 2u);
    EXPECT_LT(anim.lodMeshes[0]->Data().Vertices.size(), resources->mesh->Data().Vertices.size());
    EXPECT_LT(anim.lodMeshes[1]->Data().Vertices.size(), anim.lodMeshes[0]->Data().Vertices.size());
    const auto meshOf = [](BoneTexPlayerComponent& player) { return player.Player()->mf->SharedMesh.Get(); };
    EXPECT_EQ(meshOf(near), resources->mesh.Get());
    EXPECT_EQ(meshOf(PlayerOf("at60")), anim.lodMeshes[0].Get());
    EXPECT_EQ(meshOf(PlayerOf("at120")), anim.lodMeshes[1].Get());

    // One that walks away changes its mesh as it crosses each distance; one that may not keeps its own.
    client.Run("SceneObject.Find('at10').Transform.Position = Vector3.New(0, 0, 100)");
    client.Step(1);
    EXPECT_EQ(meshOf(near), anim.lodMeshes[1].Get());
    near.Player()->SetLODEnabled(false);
    EXPECT_EQ(meshOf(near), resources->mesh.Get());

    // Players that leave while the others step, or between two steps, take their own places with them: the last
    // one, which moves into a freed place, still changes its mesh when it walks away.
    BoneTexPlayerComponent& last = PlayerOf("at20");
    PlayerOf("at60").Player()->onAnimEvent +=
        [&](BoneTexPlayer&, int32_t) { DestroyNow(SceneObject::Find("at120")); };
    PlayerOf("at60").PlayAnimationFroceWrap("attack", BoneTexWrapMode::Once, false, 0, false);
    EXPECT_TRUE(client.StepUntil([&] { return !SceneObject::Find("at120"); }));
    client.Run("Object.DestroyNow(SceneObject.Find('at10'))");
    client.Step(1);
    EXPECT_EQ(resources->players.size(), 2u);
    EXPECT_EQ(meshOf(last), resources->mesh.Get());
    client.Run("SceneObject.Find('at20').Transform.Position = Vector3.New(0, 0, 70)");
    client.Step(1);
    EXPECT_EQ(meshOf(last), anim.lodMeshes[0].Get());

    // The fall moves the hips 0.3 back: the character goes back that far instead, the way it faces, and the
    // shader is told to take the hips' own travel out of the picture.
    Transform& body = last.GetTransform();
    body.SetRotation(FromEulerAngles({0, 90, 0}));
    const Vector3 start = body.Position();
    last.PlayAnimationFroceWrap("die", BoneTexWrapMode::Once, false, 0, false);
    client.Step(3);
    static const ShaderId rootMotionId("_BoneTex_RootMotion");
    EXPECT_TRUE(last.Player()->PropertyBlock().Find(rootMotionId));
    EXPECT_TRUE(client.StepUntil([&] { return !last.IsPlaying(); }));
    const Vector3 moved = body.Position() - start;
    EXPECT_NEAR(moved.x, -0.3f, 0.01f);
    EXPECT_NEAR(moved.y, 0, 1e-4f);
    EXPECT_NEAR(moved.z, 0, 0.01f);
    EXPECT_NEAR(body.EulerAngles().y, 90, 0.01f) << "the fall does not turn";
}

}  // namespace
}  // namespace qel::test
