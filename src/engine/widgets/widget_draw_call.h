#pragma once

#include "engine/gfx/renderer.h"
#include "engine/widgets/buffered_list.h"

#include <array>
#include <map>
#include <span>

namespace qel {

class WidgetPanel;

/// One batch of a panel: a mesh in the panel's space drawn with one material. It lives on a hidden scene
/// object of its own, made and destroyed by its panel.
class WidgetDrawCall final : public Renderer {
public:
    /// The quad indices that every draw call shares: v, v+1, v+2, v+2, v+3, v for each four vertices.
    static inline VaryingIntList mCache;
    static constexpr int maxIndexBufferCache = 10;

    Ref<WidgetPanel> manager;
    Ref<Material> baseMaterial;
    Ref<Texture> mainTexture;
    Ref<Shader> shader;
    int renderQueue = 3000;
    int depthStart = INT_MAX, depthEnd = INT_MIN;
    int widgetCount = 0;
    bool isDirty = true;

    /// Its vertices while its panel fills it; the panel pulls them from the geometry pool and gives them back
    /// once the mesh has them. Null in between.
    std::unique_ptr<VaryingVector3List> verts;
    std::unique_ptr<VaryingVector2List> uvs;
    std::unique_ptr<VaryingColorList> cols;

    bool isCustomRenderer = false;
    int stencilRef = -1, stencilComp = -1, stencilOp = -1;

    /// For the widgets that stand in for scene renderers: the shared copy of each sub material (a particle
    /// trail's), by the sub material's id, and how many of its widgets use it. Each copy has a render queue of
    /// its own, after the draw call's.
    std::map<int64_t, Ref<Material>> mSubMaterial2DrawMaterial;
    std::map<int64_t, int> mSubMaterial2Count;

    /// Keeps a copy of each sub material that its widgets use, one entry for each user, made as its own
    /// material is; drops the copies that none uses any more.
    void UpdateSubMaterials(std::span<Material* const> used);

    /// The copy of a sub material, or null when no widget of it uses that one.
    Material* SubMaterialCopy(const Material& sub) const;

    /// Gives the draw call the render queue `queue`, and its sub materials those after it, `step` apart.
    void SetRenderQueue(int queue, int step);
    std::string mSortingLayerName;
    int mSortingOrder = 0;

    /// The material it draws with, made from the base material or the shader.
    Material* DynamicMaterial() const { return _dynamicMaterial; }
    bool IsTextureClipped() const { return _textureClipped; }
    int VertexCount() const { return _vertexCount; }

    /// Makes its material again when the base, the shader or the clipping changed.
    void UpdateMaterials(int clipCount, bool textureClip);

    /// Uploads the buffers.
    void UpdateGeometry();

    /// Takes buffers with room for `vertices` from the geometry pool, empty.
    void PullBuffers(int vertices);

    /// Gives the buffers back to the geometry pool.
    void PushBuffers();

    /// The shared empty material that hides a bound renderer; made on first use.
    static Material& EmptyMaterial();
    static void ClearEmptyMaterial();

    /// The shader name after the clipping rules, or "" when there is no clipped version.
    static std::string ClippedShaderName(std::string name, int clipCount, bool textureClip);

    /// Fills `mCache` to cover `vertexCount` vertices.
    static void GenerateCachedIndexBuffer(int vertexCount, int indexCount);

    /// How many times any draw call uploaded its mesh.
    static inline int64_t Uploads = 0;

    Mesh* Shape() override;
    Matrix4x4 DrawMatrix() const override;
    Bounds ShapeBounds(Mesh& shape) override;

private:
    void OnDestroy() override;
    Shader* ChooseShader(int clipCount, bool textureClip);
    /// The shader of a stand-in for a scene renderer: the stencil variant of `name`, or the original again.
    Shader* StandInShader(const std::string& name) const;
    /// Sets the stencil values that the draw call overrides.
    void ApplyStencil(Material& material) const;
    void DestroySubMaterials();

    Ref<Mesh> _mesh;
    Ref<Material> _dynamicMaterial;
    Ref<Material> _builtFrom;
    Ref<Shader> _builtShader;
    Ref<Texture> _builtTexture;
    int _builtClipCount = -1;
    std::array<int, 4> _builtStencil{}, _subStencil{};
    bool _builtTextureClip = false, _textureClipped = false;
    int _vertexCount = 0;
};

}  // namespace qel
