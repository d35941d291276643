/*
 * Computes two matrix inverses on first request and caches them behind a flag, so a source matrix
 * changed afterwards leaves the cached inverse stale; a root index out of range gives identity.
 */
#include "framework/scene/animation/bone_tex_animation.h"

namespace qel {

const Matrix4x4& BoneTexFrame::RootMotionInv(int32_t rootBoneIndex) {
    if (!rootMotionInvInit) {
        rootMotionInvInit = true;
        const bool has = rootBoneIndex >= 0 && rootBoneIndex < std::ssize(matrices);
        rootMotionInv = has ? glm::inverse(matrices[rootBoneIndex]) : Matrix4x4(1);
    }
    return rootMotionInv;
}

const Matrix4x4& BoneTexBone::BindposeInv() {
    if (!bindposeInvInit) {
        bindposeInvInit = true;
        bindposeInv = glm::inverse(bindpose);
    }
    return bindposeInv;
}

}  // namespace qel
