#pragma once

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/world/scene_object.h"

namespace qel {

class Camera;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class ProbeUsage { Off, BlendProbes };

/// How something is drawn: what a renderer and a mesh that is queued for one frame have in common.
struct Drawable {
    /// Each draws the sub-mesh of its position; those beyond draw the last one again.
    std::vector<Ref<Material>> SharedMaterials;

    /// Values that take the place of the materials'.
    ShaderValues Block;

    /// What the renderer itself tells the shaders. It comes after the block.
    ShaderValues RendererValues;

    ShadowCastingMode ShadowCasting = ShadowCastingMode::On;
    bool ReceiveShadows = true;
    int16_t SortingLayer = 0, SortingOrder = 0;  ///< These count before the render queue.
    uint32_t RenderingLayerMask = 1;             ///< A light reaches it when their masks meet.
};

/// For a component that wants to know whether any camera sees a renderer of its object. It is told after the
/// frame was rendered, or when the last visible renderer is disabled.
class VisibilityListener {
public:
    virtual void OnVisibilityChanged(bool visible) = 0;

protected:
    ~VisibilityListener() = default;
};

/// A component that cameras draw while it is active and enabled.
class Renderer : public Component, public Drawable {
public:
    /// For the baked lighting to read.
    int LightmapIndex = -1;
    Vector4 LightmapScaleOffset{1, 1, 0, 0};
    ProbeUsage LightProbeUsage = ProbeUsage::BlendProbes, ReflectionProbeUsage = ProbeUsage::BlendProbes;

    /// The first of the materials.
    Material* SharedMaterial() const { return SharedMaterials.empty() ? nullptr : SharedMaterials[0].Get(); }
    void SetSharedMaterial(Material* material);

    /// These first replace shared materials by copies, which are destroyed with the renderer.
    Material* OwnMaterial();
    const std::vector<Ref<Material>>& OwnMaterials();

    /// Appends such a copy to the materials.
    Material& AddOwnMaterial(Material& original);

    /// Whether a camera saw it in the last frame that was rendered.
    bool IsVisible() const { return _isVisible; }

    /// The mesh to draw, or null. It need not be filled before BeforeDraw.
    virtual Mesh* Shape() = 0;

    /// In the space that DrawMatrix leads out of.
    virtual Bounds ShapeBounds(Mesh& shape) { return shape.GetBounds(); }
    virtual Matrix4x4 DrawMatrix() const { return GetTransform().LocalToWorldMatrix(); }

    /// At least once for each camera that draws it or its shadow. It may fill the shape, but runs no script.
    virtual void BeforeDraw(const Camera*) {}

    Bounds WorldBounds();

    /// Draws one sub-mesh at once, with the renderer's values. For `pass` see Graphics::DrawMesh.
    void DrawNow(const Material& material, int subMesh = 0, int pass = -1);

    /// The active and enabled ones, in no order.
    static const std::vector<Renderer*>& All();
    void MarkSeen();

    /// After the frame's cameras: tells the listeners what has changed.
    static void UpdateVisibility();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Own(Ref<Material>& material);
    void SetVisible(bool visible);

    std::vector<Ref<Material>> _ownMaterials;
    size_t _place = 0;
    bool _listed = false, _isVisible = false;
};

/// Holds the mesh that the MeshRenderer beside it draws.
class MeshFilter final : public Component {
public:
    Ref<Mesh> SharedMesh;

    /// First replaces a shared mesh by a copy, or none by an empty mesh, which is destroyed with the filter.
    Mesh& OwnMesh();

private:
    void OnDestroy() override { DestroyNow(_ownMesh); }

    Ref<Mesh> _ownMesh;
};

class MeshRenderer final : public Renderer {
public:
    Mesh* Shape() override;

private:
    Ref<MeshFilter> _filter;
};

}  // namespace qel
