#pragma once

#include <functional>
#include <vector>

namespace qel {

class AssetBuild;
class AssetImport;
class Classes;
class Transform;
struct Model;

/// What the layers above make of a model's animations: Announce runs in the packer after the model's own
/// assets are announced, and Build after they are made, with the model's root and one transform for each
/// of its nodes.
namespace ModelAnimations {
extern std::function<void(AssetImport&, const Model&)> Announce;
extern std::function<void(AssetBuild&, const Model&, Transform& root, const std::vector<Transform*>& nodes)>
    Build;
}  // namespace ModelAnimations

/// ".gltf" and ".glb": an object template, with its textures, materials and meshes as sub-assets. See
/// docs/graphics-assets.md.
void DeclareModelAssets(Classes& classes);

}  // namespace qel
