#pragma once

#include "engine/gfx/sprite_renderer.h"

namespace qel {

namespace SpriteRendererExt {

/// Light and reflection probes together.
void EnableLightProbe(SpriteRenderer& renderer, bool enable);

}  // namespace SpriteRendererExt

namespace MaterialExt {

/// Null unless the shader declares "_MainTex".
Texture* GetMainTexture(const Material& material);

}  // namespace MaterialExt

/// What these create lasts until it is destroyed, or until a restart.
namespace QelUtils {

/// Throws when there is no such shader.
Material& CreateMaterialWithShader(const std::string& shaderName);

/// In the x-z plane, facing up. Pivots of 0 put the origin in the middle, and of 0.5 on the +x or +z edge.
Mesh& CreatePlane(float width, float height, float pivotX, float pivotZ, Rect uvRect, Color color);

/// Throws, and leaves the mesh as it was, when the arrays do not fit the vertices.
void SetMeshDatas(Mesh& mesh, std::vector<Vector3> vertices, std::vector<Vector2> uv,
                  std::vector<Color> colors, std::vector<uint32_t> triangles);

}  // namespace QelUtils
}  // namespace qel
