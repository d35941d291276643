/*
 * Turns the quads of a panel into one mesh with its own materials. PullBuffers takes three vertex
 * lists from a shared pool, the panel writes into them, UpdateGeometry copies them into the mesh
 * and PushBuffers gives them back. UpdateMaterials builds a private material whose shader suits
 * the clipping and stencil values, and UpdateSubMaterials keeps copies of the extra materials. The
 * draw call owns the mesh and these copies and destroys them in OnDestroy.
 */
#include "engine/widgets/widget_draw_call.h"

#include "engine/base/log.h"
#include "engine/widgets/cached_geometries.h"
#include "engine/widgets/ui_draw_call_shaders.h"
#include "engine/widgets/widget_hooks.h"
#include "engine/widgets/widget_panel.h"
#include "engine/world/scene_object.h"

#include <fmt/format.h>

namespace qel {
namespace {

constexpr std::string_view DefaultShader = "Unlit/Transparent Colored";
Ref<Material> emptyMaterial;

const ShaderId StencilId = "_Stencil", StencilRefId = "_StencilRef", StencilCompId = "_StencilComp",
               StencilOpId = "_StencilOp", ColorScaleId = "_ColorScale";

// The size check comes first: for a shorter text the unsigned subtraction would wrap and substr
// would throw.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void Erase(std::string& text, std::string_view part) {
    if (const size_t at = text.find(part); at != std::string::npos) text.erase(at, part.size());
}

}  // namespace

// The material is made on the first call and kept, so later calls return the same one. A reference
// held across ClearEmptyMaterial is no longer valid.
Material& WidgetDrawCall::EmptyMaterial() {
    if (!emptyMaterial) {
        Material& material = Create<Material>(FindWidgetShader(DefaultShader));
        material.SetName("UI Empty Material");
        material.Flags = HideFlags::Hidden;
        material.Values.SetFloat(ColorScaleId, 0);
        emptyMaterial = &material;
    }
    return *emptyMaterial;
}

void WidgetDrawCall::ClearEmptyMaterial() {
    if (Material* material = emptyMaterial) DestroyNow(material);
    emptyMaterial = nullptr;
}

// Strips an old clip mark before adding the new one, so marks do not pile up: "Hidden/Unlit/Text
// 2" with one clip region loses " 2" and "Hidden/" and becomes "Hidden/Unlit/Text 1". A texture
// clip wins over the count; with neither, the bare name comes back.
std::string WidgetDrawCall::ClippedShaderName(std::string name, int clipCount, bool textureClip) {
    if (name == "Custom/Sprite Stencil Clip") return name;
    if (name == "GUI/Text Shader") name = "Unlit/Text";
    if (name.size() > 2 && name[name.size() - 2] == ' ' && name.back() >= '1' && name.back() <= '9')
        name.resize(name.size() - 2);
    if (name.starts_with("Hidden/")) name.erase(0, 7);
    Erase(name, " (SoftClip)");
    Erase(name, " (TextureClip)");
    if (textureClip) return "Hidden/" + name + " (TextureClip)";
    if (clipCount > 0) return "Hidden/" + name + " " + std::to_string(clipCount);
    return name;
}

// The shader set on the draw call wins over the base material's shader, and the default is used
// when there is neither.
Shader* WidgetDrawCall::ChooseShader(int clipCount, bool textureClip) {
    std::string name = shader                                      ? shader->Name()
                       : baseMaterial && baseMaterial->GetShader() ? baseMaterial->GetShader()->Name()
                                                                   : std::string(DefaultShader);
    _textureClipped = false;
    if (isCustomRenderer) return StandInShader(name);
    const std::string clipped = ClippedShaderName(name, clipCount, textureClip);
    Shader* found = FindWidgetShader(clipped);
    if (found) {
        // A name that ClippedShaderName returns unchanged lacks the suffix, so the mark stays
        // false even if a texture clip was asked for.
        _textureClipped = textureClip && EndsWith(clipped, " (TextureClip)");
        return found;
    }
    if (clipCount > 0 || textureClip)
        Log::Error(fmt::format("{} shader doesn't have a clipped shader version for {} clip regions", name,
                               clipCount));
    return FindWidgetShader(ClippedShaderName(name, 0, false));
}

// When the lookup gives an empty name or a shader that is not found, the shader of the given name
// is used.
Shader* WidgetDrawCall::StandInShader(const std::string& name) const {
    // A stand-in for a scene renderer swaps to the stencil variant of its shader, or back.
    if (stencilRef == -1) return FindWidgetShader(name);
    const std::string swapped = stencilRef == 0 ? UIDrawCallShaders::GetOriginalShader(name)
                                                : UIDrawCallShaders::GetReplaceShader(name);
    Shader* found = swapped.empty() ? nullptr : FindWidgetShader(swapped);
    return found ? found : FindWidgetShader(name);
}

void WidgetDrawCall::ApplyStencil(Material& material) const {
    if (isCustomRenderer) {
        if (stencilRef != -1) {
            material.Values.SetFloat(StencilId, float(stencilRef));
            material.Values.SetFloat(StencilRefId, float(stencilRef));
        }
        if (stencilComp != -1) material.Values.SetFloat(StencilCompId, float(stencilComp));
        if (stencilOp != -1) material.Values.SetFloat(StencilOpId, float(stencilOp));
    } else if (stencilRef != -1 || stencilComp != -1 || stencilOp != -1) {
        // Any other widget may set the stencil too; -1 leaves the shader's own value.
        if (stencilRef != -1) material.Values.SetFloat(StencilRefId, float(stencilRef));
        if (stencilComp != -1) material.Values.SetFloat(StencilCompId, float(stencilComp));
        if (stencilOp != -1) material.Values.SetFloat(StencilOpId, float(stencilOp));
    }
}

// Keeps one copy for each distinct material in the list. Null entries are skipped, and a material
// listed twice has a count of 2 but a single copy.
void WidgetDrawCall::UpdateSubMaterials(std::span<Material* const> used) {
    const std::array stencil{stencilRef, stencilComp, stencilOp, int(isCustomRenderer)};
    if (stencil != _subStencil) {
        // Made for other stencil values: they are made again.
        DestroySubMaterials();
        _subStencil = stencil;
    }
    mSubMaterial2Count.clear();
    for (Material* sub : used) {
        if (sub) ++mSubMaterial2Count[sub->Id()];
    }
    // Drops copies whose source is no longer used or that no longer exist. The iterator moves on
    // by hand for kept entries, since erase already returns the next one.
    for (auto copy = mSubMaterial2DrawMaterial.begin(); copy != mSubMaterial2DrawMaterial.end();) {
        if (mSubMaterial2Count.contains(copy->first) && copy->second) {
            ++copy;
            continue;
        }
        if (Material* material = copy->second) DestroyNow(material);
        copy = mSubMaterial2DrawMaterial.erase(copy);
    }
    for (Material* sub : used) {
        if (!sub || mSubMaterial2DrawMaterial.contains(sub->Id())) continue;
        Material& copy = sub->Clone();
        if (Shader* shader = sub->GetShader()) {
            if (Shader* chosen = StandInShader(shader->Name())) copy.SetShader(chosen);
        }
        copy.Flags = HideFlags::Hidden;
        copy.SetName(sub->Name() + " (UI)");
        ApplyStencil(copy);
        // The size is read before the copy is added: with a render queue of 3000 and an empty map,
        // the first copy gets 3001 and the second 3002.
        copy.QueueOverride = renderQueue + 1 + int(mSubMaterial2DrawMaterial.size());
        mSubMaterial2DrawMaterial[sub->Id()] = &copy;
    }
}

Material* WidgetDrawCall::SubMaterialCopy(const Material& sub) const {
    const auto found = mSubMaterial2DrawMaterial.find(sub.Id());
    return found == mSubMaterial2DrawMaterial.end() ? nullptr : found->second.Get();
}

// Queue 3000 with step 1 leaves the main material at 3000 and numbers the copies 3001, 3002 and so
// on, in the map's order.
void WidgetDrawCall::SetRenderQueue(int queue, int step) {
    renderQueue = queue;
    if (Material* material = _dynamicMaterial) material->QueueOverride = queue;
    for (const auto& [id, copy] : mSubMaterial2DrawMaterial) {
        queue += step;
        if (Material* material = copy) material->QueueOverride = queue;
    }
}

void WidgetDrawCall::DestroySubMaterials() {
    for (const auto& [id, copy] : mSubMaterial2DrawMaterial) {
        if (Material* material = copy) DestroyNow(material);
    }
    mSubMaterial2DrawMaterial.clear();
    mSubMaterial2Count.clear();
}

// A rebuild destroys the old material, so it happens only when an input compared here differs. A
// new texture alone is set on the existing material.
void WidgetDrawCall::UpdateMaterials(int clipCount, bool textureClip) {
    const bool same = _dynamicMaterial && _builtFrom.Get() == baseMaterial.Get() &&
                      _builtShader.Get() == shader.Get() && _builtClipCount == clipCount &&
                      _builtTextureClip == textureClip &&
                      _builtStencil == std::array{stencilRef, stencilComp, stencilOp, int(isCustomRenderer)};
    if (!same) {
        _builtStencil = {stencilRef, stencilComp, stencilOp, int(isCustomRenderer)};
        DestroyNow(_dynamicMaterial);
        Shader* chosen = ChooseShader(clipCount, textureClip);
        Material& material = baseMaterial ? baseMaterial->Clone() : Create<Material>(chosen);
        // A clone still has its source's shader, so the chosen one must be set.
        material.SetShader(chosen);
        material.Flags = HideFlags::Hidden;
        material.SetName(baseMaterial ? baseMaterial->Name() + " (UI)" : "UI Material");
        ApplyStencil(material);
        material.QueueOverride = renderQueue;
        _dynamicMaterial = &material;
        _builtFrom = baseMaterial;
        _builtShader = shader;
        _builtClipCount = clipCount;
        _builtTextureClip = textureClip;
        _builtTexture = nullptr;
        SetSharedMaterial(&material);
    }
    // After a rebuild the remembered texture is null, so a null main texture would look unchanged;
    // testing same as well makes sure it is set on the new material.
    if (_builtTexture.Get() != mainTexture.Get() || !same) {
        _builtTexture = mainTexture;
        _dynamicMaterial->Values.SetTexture(MainTextureId, mainTexture);
    }
}

// The cache only grows, and a smaller request uses its front part. Each quad becomes two
// triangles, so vertices 4 to 7 give 4, 5, 6 and 6, 7, 4.
void WidgetDrawCall::GenerateCachedIndexBuffer(int vertexCount, int indexCount) {
    if (mCache.Count() >= indexCount) return;
    mCache.MakeLargerThan(indexCount);
    // Six indices cover four vertices, so 12 cached indices mean that filling resumes at 12 / 3 *
    // 2 = vertex 8.
    for (int v = mCache.Count() / 3 * 2; v < vertexCount; v += 4) {
        mCache.Add(v);
        mCache.Add(v + 1);
        mCache.Add(v + 2);
        mCache.Add(v + 2);
        mCache.Add(v + 3);
        mCache.Add(v);
    }
}

void WidgetDrawCall::PullBuffers(int vertices) {
    // The pool has nothing to give for no vertices, but the panel writes into the buffers all the same.
    vertices = std::max(vertices, 1);
    CachedGeometries::Pull(vertices, verts);
    CachedGeometries::Pull(vertices, uvs);
    CachedGeometries::Pull(vertices, cols);
    // The lists must start empty, because UpdateGeometry takes their counts as the number of
    // vertices to draw.
    verts->Clear();
    uvs->Clear();
    cols->Clear();
}

void WidgetDrawCall::PushBuffers() {
    CachedGeometries::Push(std::move(verts));
    CachedGeometries::Push(std::move(uvs));
    CachedGeometries::Push(std::move(cols));
}

void WidgetDrawCall::UpdateGeometry() {
    // The shortest list decides, rounded down to whole quads: counts of 10, 9 and 12 give 9 / 4 *
    // 4 = 8. A missing list gives 0.
    const int count =
        verts && uvs && cols ? std::min({verts->Count(), uvs->Count(), cols->Count()}) / 4 * 4 : 0;
    _vertexCount = count;
    if (!_mesh) {
        Mesh& mesh = Create<Mesh>();
        mesh.Flags = HideFlags::Hidden;
        mesh.SetName("UI Draw Call");
        _mesh = &mesh;
    }
    ++Uploads;
    MeshData& data = _mesh->Edit();
    if (count > 0) {
        const auto v = verts->AsArrayOfLength(uint64_t(count));
        const auto u = uvs->AsArrayOfLength(uint64_t(count));
        const auto c = cols->AsArrayOfLength(uint64_t(count));
        data.Vertices.assign(v.begin(), v.end());
        data.Uv.assign(u.begin(), u.end());
        data.Colors.assign(c.begin(), c.end());
    } else {
        data.Vertices.clear(), data.Uv.clear(), data.Colors.clear();
    }
    const int indexCount = count / 4 * 6;
    GenerateCachedIndexBuffer(count, indexCount);
    if (data.SubMeshes.size() != 1) data.SubMeshes.resize(1);
    // Every draw call's quads take the same indices, so a count that is unchanged leaves them as they are.
    if (data.SubMeshes[0].size() != size_t(indexCount)) {
        const auto indices = mCache.AsArrayOfLength(uint64_t(indexCount));
        data.SubMeshes[0].assign(indices.begin(), indices.end());
    }
}

// Null means there is nothing to draw: no whole quad, or no panel to place it.
Mesh* WidgetDrawCall::Shape() {
    return _vertexCount > 0 && manager ? _mesh.Get() : nullptr;
}

Matrix4x4 WidgetDrawCall::DrawMatrix() const {
    WidgetPanel* panel = manager;
    return panel ? panel->GetTransform().LocalToWorldMatrix() : Matrix4x4(1);
}

// Quads in one plane have no depth, so the z extent is raised to at least 0.01 to keep the box
// from being flat.
Bounds WidgetDrawCall::ShapeBounds(Mesh& shape) {
    Bounds bounds = shape.GetBounds();
    bounds.extents.z = std::max(bounds.extents.z, 0.01f);
    return bounds;
}

void WidgetDrawCall::OnDestroy() {
    Renderer::OnDestroy();
    PushBuffers();
    DestroyNow(_mesh);
    DestroyNow(_dynamicMaterial);
    DestroySubMaterials();
}

}  // namespace qel
