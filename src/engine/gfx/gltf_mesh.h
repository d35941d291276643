#pragma once

#include "engine/gfx/gltf_file.h"

namespace qel {

/// glTF's space is right-handed, and becomes the engine's when x is turned round. A model still faces +z.
inline const Vector3 GltfMirror{-1, 1, 1};

/// glTF's colours are linear light.
Color ToDisplayColor(Vector4 linear);

/// One sub-mesh for each primitive, and no bind poses.
MeshData ReadGltfMesh(GltfFile& file, const tinygltf::Mesh& mesh);

}  // namespace qel
