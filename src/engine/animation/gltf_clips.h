#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/gfx/model.h"

namespace qel {

/// Fills a clip with the tracks of a model's animation. `paths` gives each node's path below the root.
void FillClip(AnimationClip& clip, const Model::Motion& motion, const Model& model,
              const std::vector<std::string>& paths);

/// Makes the animations of glTF models into clips, sub-assets of the model named like the animations, and
/// gives the model's root an Animation that holds them. The first is its clip; it plays when asked.
void DeclareGltfClips();

}  // namespace qel
