#pragma once

#include "engine/base/delegate.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/widgets/cached_geometries.h"
#include "engine/widgets/widget_panel.h"
#include "engine/widgets/widget_rect.h"

namespace qel {

class WidgetPanel;
class WidgetDrawCall;

/// Something a panel draws: a rectangle of `width` by `height` pixels around its pivot, filled with
/// vertices by `OnFill`. Widgets of one panel are drawn in the order of their depth; neighbours in that
/// order that share material, texture and shader go into one draw call.
///
/// A subclass fills geometry by overriding `OnFill` and names what it is drawn with through `GetMaterial`,
/// `MainTexture` and `GetShader`; whenever what it would fill changes, it calls `MarkAsChanged`.
class Widget : public WidgetRect {
public:
    /// Off, it makes no geometry: containers and stand-ins for scene renderers.
    bool fillGeometry = true;

    /// Draw this widget's geometry mirrored within its rectangle in right-to-left mode.
    bool isflipVert = false;
    bool isFlipVertDone = false;

    AspectRatioSource keepAspectRatio = AspectRatioSource::Free;
    float aspectRatio = 1;

    /// Notices after each fill, and when the widget's size changes.
    Delegate<Widget*, int, int> onPostFill;  ///< The widget, the first vertex and the vertex count.
    Delegate<> onChange;

    Color GetColor() const { return _color; }
    void SetColor(Color color);
    float GetAlpha() const override { return _color.a; }
    void SetAlpha(float alpha) override;
    float CalculateFinalAlpha(int frame) override;

    /// The colour the vertices take: its own, with its alpha times that of the rectangles above it.
    Color DrawingColor() const { return {_color.r, _color.g, _color.b, _finalAlpha}; }

    WidgetPivot GetPivot() const { return _pivot; }
    void SetPivot(WidgetPivot pivot);

    /// From the bottom left, 0 to 1 on each axis.
    Vector2 PivotOffset() const;

    int GetDepth() const { return _depth; }
    void SetDepth(int depth);

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDimensions(int width, int height);
    Vector2 LocalSize() const { return {float(_width), float(_height)}; }

    /// The smallest size it may take.
    virtual int MinWidth() const { return 2; }
    virtual int MinHeight() const { return 2; }

    /// Left, bottom, right and top of what it draws, in its own space.
    virtual Vector4 GetDrawingDimensions() const;
    Corners LocalCorners() const override;

    /// Left, bottom, right and top pixels that keep their size when it is sliced.
    virtual Vector4 Border() const { return {}; }

    virtual Material* GetMaterial() const { return _material; }

    /// The material set on the widget itself, without what its atlas or font would give.
    Material* ExplicitMaterial() const { return _material; }
    virtual void SetMaterial(Material* material);
    virtual Texture* MainTexture() const;
    virtual Shader* GetShader() const;

    /// Appends its vertices (quads of four, in its own space), UVs and colours.
    virtual void OnFill(VaryingVector3List& verts, VaryingVector2List& uvs, VaryingColorList& cols);

    /// The vertices that the next OnFill appends, or a close guess. The geometry's lists are pulled from the
    /// shared pool at that size first, so that what a destroyed widget gave back serves the next one of its
    /// kind instead of piling up.
    virtual int FillSize() { return 4; }

    /// Makes it the natural size of what it shows.
    virtual void MakePixelPerfect();

    /// The next frame fills it again.
    void MarkAsChanged();
    bool HasChanged() const { return _changed; }

    /// The panel that draws it, and the draw call that it is in at the moment (may be null).
    WidgetPanel* GetPanel() const { return _panel; }
    WidgetDrawCall* DrawCall() const { return _drawCall; }
    void SetDrawCall(WidgetDrawCall* drawCall) { _drawCall = drawCall; }
    const WidgetGeometry& Geometry() const { return _geometry; }

    /// Finds and joins its panel when it has none; the panel is made on the root when there is none.
    WidgetPanel* CreatePanel();
    void RemoveFromPanel();

    /// Call when it was moved to another parent.
    void ParentHasChanged();

    /// Joins its panel before its own start.
    void AddSelfToPanelEarly();

    /// Whether it lay inside its panel's clip region at the last update.
    bool IsVisible() const { return _isVisible; }

    /// Whether the world point lies inside every clip region of the panels above it.
    bool IsVisibleAt(Vector3 worldPoint) const;

    /// Orders hits: a larger one lies on top.
    int RaycastDepth() const;

    /// For the panel: brings the fill and the panel-space vertices up to date. True when they changed.
    bool UpdateGeometry(int frame);
    bool UpdateVisibility(bool visibleByAlpha, bool visibleByPanel);
    void WriteToBuffers(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const {
        _geometry.WriteToBuffers(v, u, c);
    }

    // Widgets that stand in for scene renderers: they make no geometry, and hand their draw call's
    // material to the renderer.
    bool GetIsCustomRenderer() const { return mIsCustomRenderer; }
    void SetIsCustomRenderer(bool custom);
    bool checkWidgetSize() const { return mCheckWidgetSize; }
    void SetCheckWidgetSize(bool check) { mCheckWidgetSize = check; }
    Renderer* GetBindRenderer() const { return mBindRenderer; }
    void SetBindRenderer(Renderer* renderer);
    Material* GetBindMainMaterial() const { return mBindMainMaterial; }
    void SetBindMainMaterial(Material* material);
    Material* GetBindSubMaterial() const { return mBindSubMaterial; }
    Material* GetMaterialOnRenderer() const;
    void SetMaterialOnRenderer(Material* material);
    /// The renderer's own copy of its material, made on first asking; the widget then adopts it.
    Material* GetBindMainDrawInstanceMaterial();
    int64_t BindMeshInstanceID() const;
    void ResetBindRendererMaterial();
    void SetDynamicMaterial(Material* material);
    Vector2 GetFixedSize() const;

    int GetStencilRef() const { return mStencilRef; }
    int GetStencilComp() const { return mStencilComp; }
    int GetStencilOp() const { return mStencilOp; }
    void SetStencilRef(int value);
    void SetStencilComp(int value);
    void SetStencilOp(int value);

    /// The mirroring for right-to-left layouts, within its rectangle.
    bool IsGeometryMirrored() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void OnAnchor(const Vector4& sides) override;

    /// Fills `_geometry` from OnFill.
    virtual void FillGeometry();

    Color _color{1, 1, 1, 1};
    WidgetPivot _pivot = WidgetPivot::Center;
    int _width = 100, _height = 100, _depth = 0;
    Ref<Material> _material;
    Ref<WidgetPanel> _panel;
    WidgetDrawCall* _drawCall = nullptr;
    WidgetGeometry _geometry;
    bool _changed = true;

    int mStencilRef = -1, mStencilComp = -1, mStencilOp = -1;
    bool mIsCustomRenderer = false, mCheckWidgetSize = false;
    Ref<Renderer> mBindRenderer;
    Ref<Renderer> mBindParticleSystemRenderer;  ///< The bound renderer, when it is a particle renderer.
    Ref<MeshFilter> mBindMeshFilter;            ///< Beside a bound mesh renderer.
    Ref<Material> mBindMainMaterial, mBindSubMaterial, mDrawCallMaterial;
    bool mSubReplaceMain = false;
    bool mAddSelfToPanelBeforeStared = false;

private:
    void ChangeStencil(int& field, int value);
    /// The particle renderer's trail material slot, or null.
    Ref<Material>* TrailSlot() const;

    Transform* _knownParent = nullptr;  ///< To notice a move to another parent.
    Matrix4x4 _lastToPanel{0};
    uint32_t _lastVersion = 0, _lastPanelVersion = 0;
    bool _isVisible = true, _hasGeometry = false;
    int _lastFillFrame = -1;
    float _lastAlpha = -1;
};

}  // namespace qel
