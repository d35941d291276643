#include "framework/scene/animation/sheet_anim.h"
#include "support/paths.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

/// The sample's first soldier, and a plain lit material.
std::string SoldierModel() {
    return SourceFile("examples/siege/assets/Soldiers/soldier_001/soldier_001.gltf");
}

constexpr char Grey[] = R"({"Class": "Material", "Shader": "shaders/lit.shader"})";

/// The first soldier with its three materials, all grey.
GameFiles SoldierFiles() {
    return {{"assets/Soldiers/soldier_001/soldier_001.gltf", SoldierModel()},
            {"assets/Soldiers/soldier_mat/soldier_mat_0.asset", Grey},
            {"assets/Soldiers/soldier_mat/soldier_mat_1.asset", Grey},
            {"assets/Soldiers/soldier_mat/soldier_mat_2.asset", Grey}};
}

/// A model "m" whose clips are baked by hand: `frames` meshes each, named by their index, of two parts.
void Register(const std::string& clip, int frames, const std::string& model = "m") {
    SheetAnimInfo& registry = SheetAnimInfo::Instance();
    AnimInfo info;
    for (int i = 0; i < frames; ++i) {
        Mesh& mesh = Create<Mesh>();
        mesh.Edit().SubMeshes.resize(2);
        mesh.SetName(std::to_string(i));
        info.animMesh.emplace_back(&mesh);
    }
    info.keyframeCount = frames;
    info.animLength = float(frames - 1) * SheetAnimInfo::SAMPLE_RATE;
    registry.animList2[model + "_" + clip] = std::move(info);
    registry.meshList2[model] = 1;
    registry.sharedMaterials2[model] = &Create<Material>();
}

std::string Shown(const SheetAnimMesh& player) {
    const Mesh* mesh = player.meshShower ? player.meshShower->SharedMesh.Get() : nullptr;
    return mesh ? mesh->Name() : "none";
}

TEST(SheetAnimMesh, StepsAt40AStepsASecondAndActsOnItsEnd) {
    TestClient client;
    Register("idle", 10);
    Register("attack", 4);
    Register("empty", 0);
    struct Case {
        std::string clip;
        ESAWrapMode mode;
        int startIndex;
        std::vector<float> steps;
        int stepIndex;
        std::string shown;
        bool playing;
        std::string current;
    };
    const Case cases[] = {
        {"idle", ESAWrapMode::LOOP, 1, {0.1f}, 5, "4", true, "idle"},     // Four steps in one frame.
        {"idle", ESAWrapMode::LOOP, 10, {0.075f}, 3, "2", true, "idle"},  // Over the end by three.
        {"idle", ESAWrapMode::LOOP, 1, {0.01f}, 1, "0", true, "idle"},    // Not a whole step yet.
        {"attack", ESAWrapMode::ONCE, 1, {0.05f, 0.05f}, 5, "3", false, "attack"},
        {"attack",
         ESAWrapMode::DEFAULT,
         1,
         {0.05f, 0.05f},
         -1,
         "",
         true,
         "idle"},  // Idle from a random frame, showing the one before it.
        {"empty", ESAWrapMode::LOOP, 1, {0.1f}, 1, "none", false, "empty"},  // Without frames it stops.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip + " " + std::to_string(int(c.mode)) + " from " + std::to_string(c.startIndex));
        SceneObject& object = SceneObject::Create("player");
        auto& player = object.AddComponent<SheetAnimMesh>();
        player.blobProjector = false;
        player.Init("m", "mat");
        // Each part of the model wears the model's material.
        const auto& materials = object.GetComponent<MeshRenderer>()->SharedMaterials;
        EXPECT_THAT(materials,
                    testing::ElementsAre(SheetAnimInfo::GetMaterial("m"), SheetAnimInfo::GetMaterial("m")));
        std::vector<std::string> told;
        player.animNotifyStr = [&](const std::string& name) { told.push_back(name); };
        player.PlayAnim(c.clip, c.mode, false, true);
        player.stepIndex = c.startIndex;
        for (const float step : c.steps) player.Step(step);
        if (c.stepIndex > 0) {
            EXPECT_EQ(player.stepIndex, c.stepIndex);
            EXPECT_EQ(Shown(player), c.shown);
        } else {
            EXPECT_THAT(player.stepIndex, testing::AllOf(testing::Ge(1), testing::Le(4)));
            EXPECT_EQ(Shown(player), std::to_string(player.stepIndex - 1));
        }
        EXPECT_EQ(player.isPlaying, c.playing);
        EXPECT_EQ(player.curAnimName, c.current);
        // A clip that played once keeps its timer where it ended.
        if (c.mode != ESAWrapMode::ONCE) {
            EXPECT_LT(player.animTimer, SheetAnimMesh::TIMESTEP);
        }
        EXPECT_GE(player.animTimer, 0);
        EXPECT_EQ(told.size(), c.mode == ESAWrapMode::LOOP ? 0u : 1u);
        DestroyNow(&object);
    }
}

TEST(SheetAnimMesh, APathPlayerWithoutIdleStaysOnItsLastFrame) {
    TestClient client;
    Register("attack", 4, "n");
    SceneObject& object = SceneObject::Create("player");
    auto& player = object.AddComponent<SheetAnimMesh>();
    player.blobProjector = false;
    player.Init("n", "mat");
    player.Step(0.05f);
    EXPECT_FALSE(player.isPlaying);  // It has no idle clip, so no frames to start with.
    int told = 0;
    player.animNotifyStr = [&](const std::string&) { ++told; };
    player.PlayAnim("attack", ESAWrapMode::DEFAULT, false, false);
    for (int i = 0; i < 10; ++i) player.Step(0.05f);
    EXPECT_EQ(Shown(player), "3");
    EXPECT_FALSE(player.isPlaying);
    EXPECT_EQ(told, 1);
}

TEST(SheetAnimInfo, BakesEachSoldierClipAndEmptiesItself) {
    TestClient client({.Files = SoldierFiles()});
    SheetAnimInfo& registry = SheetAnimInfo::Instance();
    registry.CreateMesh(1);
    ASSERT_TRUE(registry.ContainMesh(1));
    // A clip of 1 s bakes 121 frames and plays for 3 s; the die clip of 1.2 s bakes 145.
    const AnimInfo* moving = registry.GetAnimInfo(1, uint16_t(ESheetMeshAnim::MOVING));
    ASSERT_TRUE(moving);
    EXPECT_EQ(moving->keyframeCount, 121);
    EXPECT_FLOAT_EQ(moving->animLength, 3.0f);
    EXPECT_EQ(registry.GetAnimInfo(1, uint16_t(ESheetMeshAnim::DIE))->keyframeCount, 145);
    EXPECT_TRUE(registry.animList.contains(1 | (2 << 16)));
    EXPECT_TRUE(SheetAnimInfo::GetMaterial(ESheetMeshTexKind::WAR_BLUE, 4));
    EXPECT_EQ(SheetAnimInfo::GetMaterial(ESheetMeshTexKind::WAR_BLUE, 4)->Name(), "23");
    EXPECT_FALSE(SheetAnimInfo::GetBlobMaterial());  // The game has none.
    EXPECT_THROW(registry.GetMeshInfo(13), Failure);
    registry.CreateMesh(13);  // No such model: nothing is baked.
    EXPECT_FALSE(registry.ContainMesh(13));
    client.TakeErrors();

    Ref<Mesh> frame = moving->animMesh[0].Get();
    registry.DestroyAllMeshes();
    client.Step(1);
    EXPECT_FALSE(registry.ContainMesh(1));
    EXPECT_FALSE(frame);
    EXPECT_FALSE(SheetAnimInfo::GetMaterial(ESheetMeshTexKind::WAR_RED, 1));
    registry.CreateMesh(1);
    EXPECT_TRUE(SheetAnimInfo::GetMaterial(ESheetMeshTexKind::WAR_RED, 1));

    // A restart gives every reference back, and the registry empties itself first.
    client.Restart();
    EXPECT_FALSE(registry.ContainMesh(1));
    EXPECT_TRUE(registry.sharedMaterialLoaders[1] == nullptr);
}

TEST(SheetAnimInfo, ModelsByPathShareOneReferenceOfTheirMaterial) {
    const std::string model = SoldierModel();
    TestClient client({.Files = {{"assets/units/a.gltf", model},
                                 {"assets/units/b.gltf", model},
                                 {"assets/units/coat.asset", Grey}}});
    SheetAnimInfo& registry = SheetAnimInfo::Instance();
    registry.CreateMesh("units/a", "units/coat");
    ASSERT_EQ(registry.sharedMaterialLoaders2.size(), 1u);
    const AbstractLoader::Pointer loader = registry.sharedMaterialLoaders2.begin()->second;
    const int32_t references = loader->RefCount();
    registry.CreateMesh("units/b", "units/coat");
    EXPECT_EQ(loader->RefCount(), references);
    EXPECT_NE(SheetAnimInfo::GetMaterial("units/a"), SheetAnimInfo::GetMaterial("units/b"));
    // Every clip of a model by path is baked under its own name.
    ASSERT_TRUE(registry.GetAnimInfo("units/b", "victory"));
    EXPECT_EQ(registry.GetAnimInfo("units/b", "victory")->keyframeCount, 121);

    registry.DestroyAllMeshes();
    EXPECT_EQ(loader->RefCount(), references - 1);
}

TEST(SheetAnimInfo, AMaterialThatFailsToLoadHoldsNothing) {
    const std::string model = SoldierModel();
    // The grey tint and the blob shadow are missing.
    TestClient client({.Files = {{"assets/Soldiers/soldier_001/soldier_001.gltf", model},
                                 {"assets/Soldiers/soldier_002/soldier_002.gltf", model},
                                 {"assets/units/a.gltf", model},
                                 {"assets/Soldiers/soldier_mat/soldier_mat_1.asset", Grey},
                                 {"assets/Soldiers/soldier_mat/soldier_mat_2.asset", Grey}}});
    const auto held = [](const std::string& url) {
        int32_t references = 0;
        for (const auto& loader : AbstractLoader::All())
            references += loader->Url() == url ? loader->RefCount() : 0;
        return references;
    };
    SheetAnimInfo& registry = SheetAnimInfo::Instance();
    registry.CreateMesh(1);
    registry.CreateMesh(2);  // Asks for the missing tint again, and keeps the one reference of the others.
    registry.CreateMesh("units/a", "units/none");
    client.TakeErrors();
    EXPECT_TRUE(registry.ContainMesh(2) && registry.ContainMesh("units/a"));
    EXPECT_FALSE(SheetAnimInfo::GetMaterial(ESheetMeshTexKind::WAR_GRAY, 1));
    EXPECT_TRUE(SheetAnimInfo::GetMaterial(ESheetMeshTexKind::WAR_RED, 1));
    EXPECT_EQ(held("Soldiers/soldier_mat/soldier_mat_1"), 1);
    for (const char* missing :
         {"Soldiers/soldier_mat/soldier_mat_0", "Materials/Common/BlobShadowAtlas", "units/none"})
        EXPECT_EQ(held(missing), 0) << missing;
    registry.DestroyAllMeshes();
    EXPECT_EQ(held("Soldiers/soldier_mat/soldier_mat_1"), 0);
}

// The war camera empties the registry while soldiers may still be on the field: those go on showing their
// clip in their material, and what they hold goes with a later emptying once they are gone.
TEST(SheetAnimInfo, EmptyingKeepsWhatALivePlayerShows) {
    TestClient client({.Files = SoldierFiles()});
    SheetAnimInfo& registry = SheetAnimInfo::Instance();
    SceneObject& soldier = SceneObject::Create("soldier");
    auto& player = soldier.AddComponent<SheetAnimMesh>();
    player.blobProjector = false;
    player.Init(1, 1, uint8_t(ESheetMeshTexKind::WAR_RED));
    client.TakeErrors();
    ASSERT_TRUE(player.isPlaying);
    client.Step(3);
    const Ref<Mesh> unused = registry.GetAnimInfo(1, uint16_t(ESheetMeshAnim::DIE))->animMesh[0].Get();
    const Ref<Material> worn = soldier.GetComponent<MeshRenderer>()->SharedMaterial();
    const Ref<Material> spare = SheetAnimInfo::GetMaterial(ESheetMeshTexKind::WAR_BLUE, 1);
    ASSERT_TRUE(worn && spare && worn.Get() != spare.Get());

    registry.DestroyAllMeshes();
    client.Step(1);
    EXPECT_FALSE(registry.ContainMesh(1));
    EXPECT_FALSE(unused) << "a clip that no player shows goes";
    EXPECT_FALSE(spare) << "so does a material that no player wears";
    EXPECT_TRUE(worn);
    const Ref<Mesh> before = player.meshShower->SharedMesh.Get();
    client.Step(4);
    const Ref<Mesh> after = player.meshShower->SharedMesh.Get();
    EXPECT_TRUE(before && after && before.Get() != after.Get()) << "the player goes on through its clip";
    EXPECT_EQ(soldier.GetComponent<MeshRenderer>()->SharedMaterial(), worn.Get());

    DestroyNow(&soldier);
    registry.DestroyAllMeshes();
    client.Step(1);
    EXPECT_FALSE(after);
    EXPECT_FALSE(worn);
}

}  // namespace
}  // namespace qel::test
