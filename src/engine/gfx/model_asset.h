#pragma once

namespace qel {

class Classes;

/// ".gltf" and ".glb": an object template, with its textures, materials and meshes as sub-assets. See
/// docs/graphics-assets.md.
void DeclareModelAssets(Classes& classes);

}  // namespace qel
