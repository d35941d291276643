/*
 * Small helpers for sprites, materials and meshes. The ones that create go through ScriptAssets,
 * which holds the result, so callers get a reference and not ownership.
 */
#include "framework/render/render_helpers.h"

#include "engine/base/failure.h"
#include "engine/gfx/lifetime.h"
#include "framework/resources/shader_cache.h"

namespace qel {

void SpriteRendererExt::EnableLightProbe(SpriteRenderer& renderer, bool enable) {
    renderer.LightProbeUsage = renderer.ReflectionProbeUsage =
        enable ? ProbeUsage::BlendProbes : ProbeUsage::Off;
}

Texture* MaterialExt::GetMainTexture(const Material& material) {
    // The property is checked first, so a shader without a main texture gives null instead of a
    // failed lookup.
    return material.HasProperty(MainTextureId) ? material.Values.GetTexture(MainTextureId) : nullptr;
}

Material& QelUtils::CreateMaterialWithShader(const std::string& shaderName) {
    Shader* shader = ShaderCache::LoadShader(shaderName);
    if (!shader) throw Failure("there is no shader '{}'", shaderName);
    return ScriptAssets::Create<Material>(shader);
}

Mesh& QelUtils::CreatePlane(float width, float height, float pivotX, float pivotZ, Rect uvRect, Color color) {
    // Two triangles share the diagonal from corner 0 to corner 2. The index order and the corner
    // order below together decide which side faces up, so neither can change alone.
    MeshData data{.SubMeshes = {{0, 1, 2, 0, 2, 3}}};
    for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
        // With width 4 and pivotX 0.5, x runs from 4 * (0 - 0.5 - 0.5) = -4 to 4 * (1 - 0.5 - 0.5)
        // = 0.
        data.Vertices.emplace_back(width * (corner.x - 0.5f - pivotX), 0,
                                   height * (corner.y - 0.5f - pivotZ));
        data.Uv.emplace_back(uvRect.x + corner.x * uvRect.width, uvRect.y + corner.y * uvRect.height);
        data.Colors.push_back(color);
    }
    Mesh& mesh = ScriptAssets::Create<Mesh>(std::move(data));
    mesh.SetName("Mesh");
    return mesh;
}

void QelUtils::SetMeshDatas(Mesh& mesh, std::vector<Vector3> vertices, std::vector<Vector2> uv,
                            std::vector<Color> colors, std::vector<uint32_t> triangles) {
    // Empty uv or colors are allowed and leave the mesh without them.
    for (const size_t count : {uv.size(), colors.size()}) {
        if (count != 0 && count != vertices.size())
            throw Failure("{} values do not match the {} vertices", count, vertices.size());
    }
    // The indices are checked on a separate copy, before Edit, so that a throw cannot leave the
    // mesh half changed.
    MeshData checked{.Vertices = std::move(vertices), .SubMeshes = {std::move(triangles)}};
    checked.CheckIndices();
    MeshData& data = mesh.Edit();
    data.Vertices = std::move(checked.Vertices);
    data.Uv = std::move(uv);
    data.Colors = std::move(colors);
    data.SubMeshes = std::move(checked.SubMeshes);
}

}  // namespace qel
