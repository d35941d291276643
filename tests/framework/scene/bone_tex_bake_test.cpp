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
