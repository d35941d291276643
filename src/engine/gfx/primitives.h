#pragma once

#include "engine/gfx/mesh.h"
#include "engine/world/scene_object.h"

namespace qel {

/// Each is centred and one unit wide. The capsule and the cylinder are two units high, the plane lies flat
/// and is ten units wide, and the quad faces a camera that looks along z.
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

/// Shared, and never destroyed.
Mesh& PrimitiveMesh(PrimitiveType type);

/// A new root object that draws the shape with the default lit material.
SceneObject& CreatePrimitive(PrimitiveType type);

}  // namespace qel
