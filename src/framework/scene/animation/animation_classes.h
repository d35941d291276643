#pragma once

namespace qel {

class Classes;

/// The animation players of characters: baked mesh sequences, bone-texture skinning and the two crowd
/// components that Lua drives.
void DeclareSceneAnimationClasses(Classes& classes);

}  // namespace qel
