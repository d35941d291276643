/*
 * Draws the soldier three ways in the same stance and checks that the pictures agree: skinned on
 * its bones, from baked meshes and from a bone texture. Each way is brought by hand to the same
 * moment of the fall, held there and drawn alone, the object before it having been switched off.
 * The skinned picture is the measure for the other two. A fourth picture, of the soldier standing,
 * shows that the fall can be seen at all.
 */
#include "framework/scene/animation/bone_tex_player.h"
#include "framework/scene/animation/sheet_anim.h"
#include "support/stage.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace qel::test {
namespace {

/// The soldier, with plain white materials for every way of drawing it.
GameFiles Soldier() {
    const std::string white = R"({"Class": "Material", "Shader": "shaders/lit.shader"})";
    return {{"assets/Soldiers/soldier_001/soldier_001.gltf",
             SourceFile("examples/siege/assets/Soldiers/soldier_001/soldier_001.gltf")},
            {"assets/Soldiers/soldier_001/soldier_001_gpu.bonetex",
             R"({"Model": "soldier_001.gltf", "Loop": ["moving", "idle", "victory"]})"},
            {"assets/Soldiers/soldier_mat/soldier_mat_0.asset", white},
            {"assets/Soldiers/soldier_mat/soldier_mat_1.asset", white},
            {"assets/Soldiers/soldier_mat/soldier_mat_2.asset", white},
            {"assets/Materials/Common/BlobShadowAtlas.asset", white}};
}

// All three objects go through stand, and the pictures can be compared pixel by pixel only because
// position, turn and scale are the same. stand is a Lua global, so the scripts run later can call
// it.
constexpr char Scene[] = R"(
    sun = light("Directional", V(0, 0, 0), V(30, 60, 0))
    function stand(object)
        object.Transform.Position = V(0, -2.2, 0)
        object.Transform.EulerAngles = V(0, 150, 0)
        object.Transform.LocalScale = V(2.4, 2.4, 2.4)
    end
)";

// One moment of the fall, 0.48 s in: frame 58 of the 145 baked meshes, frame 14 of the 36 of the bone texture.
TEST(SkinningPictures, OnePoseLooksTheSameSkinnedBakedAndFromTheBoneTexture) {
    Stage stage(Soldier());
    stage.Run(Scene);
    stage.Run(R"(
        skinned = ResCache.AddSceneObject(SceneObject.New("skinned"), "Soldiers/soldier_001/soldier_001")
        stand(skinned)
        local anim = skinned:GetComponent(Animation)
        anim:Play("die")
        anim:GetState("die").time = 0.48
        anim:Sample()
        anim.Enabled = false
    )");
    const Picture fromSkin = stage.Draw();
    // The earlier anim was local to its script, so the component is fetched again through the
    // global skinned. It is enabled for the sampling and disabled after it, so that later frames
    // do not play the clip on.
    stage.Run("anim = skinned:GetComponent(Animation); anim.Enabled = true; anim:GetState('die').time = 0; "
              "anim:Sample(); anim.Enabled = false");
    const Picture standing = stage.Draw();
    stage.Run("skinned:SetActive(false)");

    stage.Run("baked = SceneObject.New('baked'); stand(baked)");
    SceneObject& baked = *SceneObject::Find("baked");
    auto& sheet = baked.AddComponent<SheetAnimMesh>();
    sheet.blobProjector = false;
    sheet.Init(1, 1, 0);
    sheet.SampleAnimation(ESheetMeshAnim::DIE, 1.46f);
    ASSERT_EQ(sheet.stepIndex, 59);
    const Picture fromMeshes = stage.Draw();
    baked.SetActive(false);

    stage.Run(R"(
        gpu = ResCache.AddSceneObject(SceneObject.New("gpu"), "Soldiers/soldier_001/soldier_001_gpu")
        stand(gpu)
    )");
    stage.Step();
    auto& player =
        *SceneObject::Find("gpu")->GetComponents<BoneTexPlayerComponent>(SceneObject::Reach::Children)[0];
    ASSERT_TRUE(player.Player());
    player.Player()->cullingMode = BoneTexCullingMode::AlwaysAnimate;
    player.PlayAnimationFroceWrap("die", BoneTexWrapMode::Once, false, 0, false);
    player.SetAnimationPause(true);
    // Half a frame past the edge: 14.5 / 30 s is 14.5 frames, which truncates to 14 with no
    // rounding error near enough to change it. Advance(0) takes the new time in without moving it
    // on.
    player.Player()->time = 14.5f / 30;
    player.Player()->Advance(0);
    ASSERT_EQ(player.Player()->PlayingFrameIndex(), 14);
    const Picture fromTexture = stage.Draw();

    constexpr int Pixels = Stage::Width * Stage::Height;
    // The soldier fills a good part of the view, and the fall moves much of it.
    int lit = 0;
    for (int y = 0; y < Stage::Height; ++y)
        for (int x = 0; x < Stage::Width; ++x) lit += Brightness(fromSkin.Pixel(x, y)) > 0.05f;
    // Without these two checks, empty pictures or a soldier who never fell could agree and pass.
    EXPECT_GT(lit, Pixels / 20);
    EXPECT_GT(fromSkin.CountDifferences(standing), Pixels / 100);
    const int bakedOff = fromMeshes.CountDifferences(fromSkin),
              textureOff = fromTexture.CountDifferences(fromSkin);
    EXPECT_LT(bakedOff, Pixels / 400);
    EXPECT_LT(textureOff, Pixels / 400);
    // Repeats the two limits because EXPECT_LT does not stop the test; the pictures are written
    // only when one is broken. In a view of 40,000 pixels the limit would be 100.
    if (bakedOff >= Pixels / 400 || textureOff >= Pixels / 400) {
        std::filesystem::create_directories(BuildPath("pictures"));
        fromSkin.Save(BuildPath("pictures/skinned.png"));
        fromMeshes.Save(BuildPath("pictures/baked.png"));
        fromTexture.Save(BuildPath("pictures/bone_texture.png"));
    }
}

}  // namespace
}  // namespace qel::test
