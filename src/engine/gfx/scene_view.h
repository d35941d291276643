#pragma once

#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/renderer.h"

namespace qel {

/// Has the cameras of this frame draw a mesh as if a renderer held it. The block is copied.
void QueueMesh(Mesh& mesh, const Matrix4x4& matrix, Material& material, int layer, int subMesh = 0,
               const ShaderValues* block = nullptr);

/// After the frame's cameras.
void ClearQueuedMeshes();

/// Which of the things in a view are drawn, and with which of their shaders' passes.
struct DrawFilter {
    int FirstQueue = 0, LastQueue = INT_MAX;
    int32_t LayerMask = -1;
    std::vector<ShaderId> PassTags;  ///< An object's passes are drawn in this order.
    StencilState Stencil;
    Ref<Material> OverrideMaterial;  ///< Draws once what the filter finds, with this pass of it.
    int OverridePass = 0;
};

/// What one camera has to draw. It keeps its memory from frame to frame.
class SceneView {
public:
    struct Item {
        InstanceRecord Instance;
        qel::Bounds Bounds;
        Drawable* Source;
        qel::Renderer* Renderer;  ///< Null for a queued mesh.
        qel::Mesh* Mesh;
        int64_t Age;  ///< Settles ties.
        int Layer, FirstSubMesh;
        bool IsSeen;  ///< Others are here for their shadows.
    };

    /// Gathers what lies on the camera's layers. The items last until the frame's end.
    void Collect(Camera& camera);
    std::span<Item> Items() { return _items; }

    /// Draws what the camera sees, into the current target: by sorting layer, sorting order and queue, and
    /// then opaque things by state and transparent ones from back to front.
    void Draw(const DrawFilter& filter);

    /// Draws what casts shadows and meets `frustum`, whether the camera sees it or not.
    void DrawShadowCasters(const DrawFilter& filter, const Frustum& frustum);

private:
    using Key = std::array<uint64_t, 3>;
    struct Entry {
        Key Order;
        Graphics::Draw Draw;
    };

    /// `step` orders the draws of one item. Without a material to sort by, the distance counts.
    Key SortKey(const Item& item, int queue, uint64_t step, const Material* byState) const;

    void Add(Item item, const Frustum& frustum);
    void AddDraws(const Item& item, const DrawFilter& filter, bool isShadow);
    void Flush(const StencilState& stencil);

    Camera* _camera = nullptr;
    Vector4 _depthRow;
    std::vector<Item> _items;
    std::vector<Entry> _entries;
    std::vector<Graphics::Draw> _draws;
};

}  // namespace qel
