#pragma once

#include "engine/gfx/geometry.h"
#include "engine/gfx/mesh.h"
#include "engine/reflect/object.h"

namespace qel {

enum class BoneTexWrapMode : int32_t { Once = 0, Loop = 1 };
enum class BoneTexCullingMode : int32_t { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };

struct BoneTexAnimEvent {
    int32_t frameIndex = 0;
    int32_t eventId = 0;
    bool operator<(const BoneTexAnimEvent& other) const { return frameIndex < other.frameIndex; }
};

/// One baked frame: the bone matrices of a clip at one moment, and how the root moved since the frame before.
struct BoneTexFrame {
    std::vector<Matrix4x4> matrices;
    Quaternion rootMotionDeltaPositionQ{1, 0, 0, 0};
    float rootMotionDeltaPositionL = 0;
    Quaternion rootMotionDeltaRotation{1, 0, 0, 0};
    bool rootMotionInvInit = false;
    Matrix4x4 rootMotionInv{1};

    /// The inverse of the root bone's matrix, found once.
    const Matrix4x4& RootMotionInv(int32_t rootBoneIndex);
};

struct BoneTexBone {
    Matrix4x4 transform{1};
    Matrix4x4 bindpose{1};
    int32_t parentBoneIndex = -1;
    std::vector<int32_t> childrenBonesIndices;
    Matrix4x4 animationMatrix{1};
    std::string name;
    std::string guid;
    bool isExposed = false;  ///< Gets an object that follows it, for things to hang on.
    bool bindposeInvInit = false;
    Matrix4x4 bindposeInv{1};

    const Matrix4x4& BindposeInv();
};

struct BoneTexClip {
    std::string name;
    float length = 0;
    int32_t fps = 30;
    BoneTexWrapMode wrapMode = BoneTexWrapMode::Loop;
    std::vector<BoneTexFrame> frames;
    int32_t pixelSegmentation = 0;  ///< The texel at which the clip's first frame begins.
    bool rootMotionEnabled = false;
    bool individualDifferenceEnabled = false;
    std::vector<BoneTexAnimEvent> events;  ///< In frame order.
};

/// A skeletal animation baked into a texture of bone matrices by qel-pack: three texels, the rows of a bone's
/// matrix, for each bone of each frame of each clip.
class BoneTexAnimation final : public Object {
public:
    std::string guid;  ///< Tells bakes apart.
    std::string name;
    bool lowQuality = false;
    std::vector<BoneTexBone> bones;
    int32_t bonesChainLength = 0;  ///< Texels that one frame takes.
    int32_t rootBoneIndex = 0;
    std::vector<BoneTexClip> clips;
    Bounds bounds;
    int32_t textureWidth = 0, textureHeight = 0;
    std::vector<float> lodDistances;
    std::vector<Ref<Mesh>> lodMeshes;  ///< One for each band beyond the first, nearest first.
    float sphereRadius = 1;
};

}  // namespace qel
