#pragma once

#include "engine/gfx/model.h"
#include "framework/scene/animation/bone_tex_animation.h"

#include <map>

namespace qel {

/// The JSON of a ".bonetex" file: which glTF model to bake, and how.
struct BoneTexBakeSettings {
    std::string Model;  ///< From the file's directory.
    int32_t FramesPerSecond = 30;
    std::vector<std::string> Loop;  ///< Clips that loop; the others play once.
    std::vector<std::string> ExposedBones;
    std::vector<float> LodDistances;
    /// Meshes of the model that stand in for the skinned mesh beyond each distance, nearest first. Their bone
    /// indices are those of its skin; a node that showed them would draw them too, so none does.
    std::vector<std::string> LodMeshes;
    std::vector<std::string> RootMotion;  ///< Clips whose root's travel moves the character instead.
    std::string RootBone;                 ///< The bone that travels; the skeleton's topmost when empty.
    float SphereRadius = 1;
    bool LowQuality = false;
    Color Tint{1, 1, 1, 1};                                       ///< The material's colour.
    std::map<std::string, std::vector<BoneTexAnimEvent>> Events;  ///< By clip name.
};

/// A model's skin and clips as bone matrices, texel by texel: three RGBA float texels, the rows of a bone's
/// matrix, for each bone of each frame, clip after clip.
struct BoneTexBake {
    std::vector<BoneTexBone> Bones;
    /// The frames of a clip with root motion hold only how the root moved; the texels hold the matrices.
    std::vector<BoneTexClip> Clips;
    int32_t ChainLength = 0, Width = 0, Height = 0;
    std::vector<float> Texels;
    Bounds Box;
    int32_t SkinnedNode = -1;  ///< The node of the model whose mesh is skinned.
    int32_t RootBone = 0;
    std::vector<int32_t> LodMeshes;  ///< The model's meshes for the levels of detail, nearest first.

    /// A level-of-detail mesh, skinned like the mesh of `skinnedNode`. Throws for one that is not.
    static MeshData LodMesh(const Model& model, int32_t skinnedNode, int32_t mesh);

    /// Pure arithmetic on any thread. Throws a Failure for a model that has no skinned mesh or no clip.
    static BoneTexBake Of(const Model& model, const BoneTexBakeSettings& settings);

    /// The matrices of each clip's frames, read back from the texels.
    void FillFrames(std::vector<BoneTexClip>& clips) const;
};

/// ".bonetex": qel-pack bakes the model that the file names, and loading gives a template whose
/// BoneTexPlayerComponent plays it, with the animation, the texture, the mesh and a skinning material.
void DeclareBoneTexAssets();

}  // namespace qel
