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
    float SphereRadius = 1;
    bool LowQuality = false;
    Color Tint{1, 1, 1, 1};                                       ///< The material's colour.
    std::map<std::string, std::vector<BoneTexAnimEvent>> Events;  ///< By clip name.
};

/// A model's skin and clips as bone matrices, texel by texel: three RGBA float texels, the rows of a bone's
/// matrix, for each bone of each frame, clip after clip.
struct BoneTexBake {
    std::vector<BoneTexBone> Bones;
    std::vector<BoneTexClip> Clips;  ///< Without their frames, which the texels hold.
    int32_t ChainLength = 0, Width = 0, Height = 0;
    std::vector<float> Texels;
    Bounds Box;
    int32_t SkinnedNode = -1;  ///< The node of the model whose mesh is skinned.

    /// Pure arithmetic on any thread. Throws a Failure for a model that has no skinned mesh or no clip.
    static BoneTexBake Of(const Model& model, const BoneTexBakeSettings& settings);

    /// The frames of each clip, read back from the texels.
    void FillFrames(std::vector<BoneTexClip>& clips) const;
};

/// ".bonetex": qel-pack bakes the model that the file names, and loading gives a template whose
/// BoneTexPlayerComponent plays it, with the animation, the texture, the mesh and a skinning material.
void DeclareBoneTexAssets();

}  // namespace qel
