#include "engine/base/failure.h"
#include "framework/scene/animation/bone_tex_bake.h"
#include "support/mutation.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace qel::test {
namespace {

std::string Soldier() {
    std::ifstream file(SourcePath("examples/siege/assets/Soldiers/soldier_001/soldier_001.gltf"));
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

const Model::FileReader NoFiles = [](const std::string&) { return std::nullopt; };

TEST(BoneTexBake, LaysOutEachBoneOfEachFrame) {
    BoneTexBakeSettings settings;
    settings.Loop = {"moving"};
    const BoneTexBake bake = BoneTexBake::Of(Model::FromGltf(Soldier(), NoFiles), settings);
    ASSERT_EQ(bake.Clips.size(), 5u);
    EXPECT_EQ(bake.ChainLength, 24);
    // Clip after clip: 30 frames of the walk, then 60 of the idle, each frame 24 texels.
    EXPECT_EQ(bake.Clips[1].pixelSegmentation, 30 * 24);
    EXPECT_EQ(bake.Clips[2].pixelSegmentation, (30 + 60) * 24);
    EXPECT_EQ(bake.Width, 1024);
    EXPECT_EQ(size_t(bake.Width) * bake.Height * 4, bake.Texels.size());

    std::vector<BoneTexClip> clips = bake.Clips;
    bake.FillFrames(clips);
    // The attack starts from the rest pose, where every bone's skinning matrix is the identity.
    for (const Matrix4x4& matrix : clips[2].frames[0].matrices) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(matrix[c][r], c == r ? 1 : 0, 1e-5);
    }
    // The fall, which plays once, ends on its final pose: the hips lie 0.72 lower.
    const Matrix4x4& fallen = clips[3].frames.back().matrices[0];
    EXPECT_NEAR(Vector3(fallen * Vector4(0, 0.9f, 0, 1)).y, 0.18f, 0.02f);

    BoneTexBakeSettings tooFast;
    tooFast.FramesPerSecond = 1000;
    EXPECT_THROW(BoneTexBake::Of(Model::FromGltf(Soldier(), NoFiles), tooFast), Failure);
}

/// A root bone that goes 2 forward in a second while it turns a quarter to the right, and a mesh on it.
Model Strider() {
    Model model;
    model.Nodes = {{.Name = "rig"}, {.Name = "root", .Parent = 0}, {.Name = "body", .Parent = 0, .Mesh = 0}};
    model.Nodes[2].Bones = {1};
    MeshData body;
    body.Vertices = {Vector3(0, 1, 0)};
    body.BoneIndices = {Vector4(0)};
    body.BoneWeights = {Vector4(1, 0, 0, 0)};
    body.BindPoses = {Matrix4x4(1)};
    model.Meshes = {{.Name = "body", .Data = body}, {.Name = "far", .Data = body}};
    using Track = Model::Motion::Track;
    const float turned = std::sqrt(0.5f);
    model.Animations = {
        {"stride",
         {Track{.Node = 1, .Target = Track::Position, .Times = {0, 1}, .Values = {0, 0, 0, 0, 0, 2}},
          Track{.Node = 1,
                .Target = Track::Rotation,
                .Times = {0, 1},
                .Values = {0, 0, 0, 1, 0, turned, 0, turned},
                .Width = 4}}}};
    return model;
}

TEST(BoneTexBake, StepsTheRootOnTheGroundAndSkinsItsLevelsOfDetailAlike) {
    // Stepped the way a player moves its character, each frame in the heading that the steps before gave it,
    // a loop goes as far as its root and turns as much; a clip that plays once starts where it stands.
    for (const bool loops : {true, false}) {
        BoneTexBakeSettings settings;
        settings.FramesPerSecond = 10;
        settings.RootMotion = {"stride"};
        settings.LodMeshes = {"far"};
        if (loops) settings.Loop = {"stride"};
        const BoneTexBake bake = BoneTexBake::Of(Strider(), settings);
        EXPECT_EQ(bake.RootBone, 0);
        EXPECT_THAT(bake.LodMeshes, testing::ElementsAre(1));
        const BoneTexClip& clip = bake.Clips[0];
        ASSERT_TRUE(clip.rootMotionEnabled);
        ASSERT_EQ(clip.frames.size(), 10u);
        EXPECT_EQ(clip.frames[0].rootMotionDeltaPositionL == 0, !loops);
        Vector3 place(0);
        Quaternion heading(1, 0, 0, 0);
        for (size_t i = 1; i <= clip.frames.size(); ++i) {
            const BoneTexFrame& frame = clip.frames[i % clip.frames.size()];
            if (!loops && i == clip.frames.size()) break;
            place += frame.rootMotionDeltaPositionQ * (heading * Vector3(0, 0, 1)) *
                     frame.rootMotionDeltaPositionL;
            heading = heading * frame.rootMotionDeltaRotation;
        }
        // Once, the last frame lies on the end; looped, the steps go on to the end of the loop.
        EXPECT_NEAR(place.x, 0, 1e-4f);
        EXPECT_NEAR(place.z, 2, 1e-4f);
        EXPECT_NEAR(ToEulerAngles(heading).y, 90, 0.01f);
    }

    BoneTexBakeSettings settings;
    settings.RootMotion = {"run"};
    EXPECT_THROW(BoneTexBake::Of(Strider(), settings), Failure);
    settings = {};
    settings.LodMeshes = {"body"};  // Shown by its node already.
    EXPECT_THROW(BoneTexBake::Of(Strider(), settings), Failure);
    settings.LodMeshes = {"near"};
    EXPECT_THROW(BoneTexBake::Of(Strider(), settings), Failure);
    Model stray = Strider();
    stray.Meshes[1].Data.BoneIndices = {Vector4(3, 0, 0, 0)};
    settings.LodMeshes = {"far"};
    EXPECT_THROW(BoneTexBake::Of(stray, settings), Failure);
    settings = {};
    settings.RootBone = "tail";
    EXPECT_THROW(BoneTexBake::Of(Strider(), settings), Failure);
}

TEST(BoneTexBake, DamagedModelsFailWithAReason) {
    const std::string soldier = Soldier();
    std::mt19937 random(41);
    for (int i = 0; i < 300; ++i) {
        try {
            BoneTexBake::Of(Model::FromGltf(Mutate(soldier, random), NoFiles), {});
        } catch (const Failure&) {
        }
    }
}

}  // namespace
}  // namespace qel::test
