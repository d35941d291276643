/*
 * Keeps a widget's size, colour, material and panel membership, and turns them into geometry when
 * the panel updates. Most setters store a value and raise _changed; UpdateGeometry later lowers
 * that flag, calls FillGeometry and carries the vertices into the panel's space. A new material or
 * stencil value instead takes the widget off its panel and puts it back while it is active. The
 * last part ties a widget to a scene renderer and passes materials between that renderer and the
 * draw call.
 */
#include "engine/widgets/widget.h"

#include "engine/widgets/widget_draw_call.h"
#include "engine/widgets/widget_hooks.h"
#include "engine/widgets/widget_panel.h"
#include "engine/widgets/widget_root.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"

namespace qel {

void Widget::SetColor(Color color) {
    if (_color == color) return;
    // Alpha multiplies into the final alpha of the rectangles below, so a change of it has to
    // reach further than a refill of this widget.
    const bool alphaChanged = _color.a != color.a;
    _color = color;
    if (alphaChanged) Invalidate(true);
    MarkAsChanged();
}

void Widget::SetAlpha(float alpha) {
    if (_color.a == alpha) return;
    _color.a = alpha;
    Invalidate(true);
    MarkAsChanged();
}

float Widget::CalculateFinalAlpha(int frame) {
    // The product is kept per frame number, so many children asking in one frame climb the parents
    // only once. A parent at 0.5 and an own alpha of 0.5 give 0.25; without a parent the own alpha
    // counts alone.
    if (_finalAlphaFrame != frame) {
        _finalAlphaFrame = frame;
        WidgetRect* parent = ParentRect();
        _finalAlpha = (parent ? parent->CalculateFinalAlpha(frame) : 1.0f) * _color.a;
    }
    return _finalAlpha;
}

void Widget::SetPivot(WidgetPivot pivot) {
    if (_pivot == pivot) return;
    _pivot = pivot;
    MarkAsChanged();
}

Vector2 Widget::PivotOffset() const {
    // The pivots are numbered row by row from the top left. Index 5 is column 2, row 1 and gives
    // (1, 0.5), the middle of the right side; y is 1 at the top.
    const int index = static_cast<int>(_pivot);
    const int column = index % 3, row = index / 3;
    return {column * 0.5f, 1.0f - row * 0.5f};
}

void Widget::SetDepth(int depth) {
    if (_depth == depth) return;
    _depth = depth;
    // Depth changes only the order, so the panel sorts again and the geometry is not refilled.
    if (WidgetPanel* panel = _panel) panel->SortWidgets();
}

void Widget::SetWidth(int width) {
    SetDimensions(width, _height);
}

void Widget::SetHeight(int height) {
    SetDimensions(_width, height);
}

void Widget::SetDimensions(int width, int height) {
    // The minimums are applied first, then again to the side derived from the aspect ratio, so a
    // minimum wins over the ratio. With BasedOnWidth, a width of 200 and a ratio of 2 give a
    // height of 100.
    width = std::max(width, MinWidth());
    height = std::max(height, MinHeight());
    if (keepAspectRatio == AspectRatioSource::BasedOnWidth)
        height = std::max(MinHeight(), int(std::lround(width / std::max(aspectRatio, 1e-4f))));
    else if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
        width = std::max(MinWidth(), int(std::lround(height * aspectRatio)));
    // Compared after the corrections, so a request that ends at the current size neither refills
    // the widget nor calls onChange.
    if (width == _width && height == _height) return;
    _width = width, _height = height;
    MarkAsChanged();
    onChange();
}

Vector4 Widget::GetDrawingDimensions() const {
    const Vector2 offset = PivotOffset();
    const float x0 = -offset.x * _width, y0 = -offset.y * _height;
    return {x0, y0, x0 + _width, y0 + _height};
}

WidgetRect::Corners Widget::LocalCorners() const {
    const Vector2 offset = PivotOffset();
    const float x0 = -offset.x * _width, y0 = -offset.y * _height, x1 = x0 + _width, y1 = y0 + _height;
    return {Vector3{x0, y0, 0}, Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}};
}

void Widget::SetMaterial(Material* material) {
    if (_material.Get() == material) return;
    // The widget leaves its panel while it still has the old material and joins again with the new
    // one. An inactive widget stays off until OnEnable.
    RemoveFromPanel();
    _material = material;
    MarkAsChanged();
    if (IsActiveAndEnabled()) CreatePanel();
}

Texture* Widget::MainTexture() const {
    Material* material = GetMaterial();
    return material ? material->Values.GetTexture(MainTextureId) : nullptr;
}

Shader* Widget::GetShader() const {
    Material* material = GetMaterial();
    return material ? material->GetShader() : nullptr;
}

void Widget::OnFill(VaryingVector3List&, VaryingVector2List&, VaryingColorList&) {}

void Widget::MakePixelPerfect() {
    Vector3 position = GetTransform().LocalPosition();
    position = {std::round(position.x), std::round(position.y), position.z};
    GetTransform().SetLocalPosition(position);
}

void Widget::MarkAsChanged() {
    // The panel's next update fills it; it rebuilds its draw calls only when the widget gains or loses geometry.
    _changed = true;
}

WidgetPanel* Widget::CreatePanel() {
    // An existing membership is returned as it is, so repeated calls never add the widget twice. A
    // widget that is ending gets no new panel.
    if (_panel || !IsAlive() || IsEnding()) return _panel;
    WidgetPanel* panel = WidgetPanel::Find(GetTransform());
    if (!panel) {
        // A widget outside any panel gets one on its root, or on the rectangle root above it.
        Transform* top = &GetTransform();
        for (Transform* t = top; t; t = t->Parent()) {
            if (t->GetSceneObject().GetComponent<WidgetRoot>()) {
                top = t;
                break;
            }
            // Without a rectangle root on the way up, the walk ends with the topmost transform.
            top = t;
        }
        panel = &top->GetSceneObject().AddComponent<WidgetPanel>();
    }
    _panel = panel;
    // Remembered here so that the next Update does not take the current parent for a new one.
    _knownParent = GetTransform().Parent();
    panel->AddWidget(*this);
    _changed = true;
    return panel;
}

void Widget::RemoveFromPanel() {
    // Does nothing to the panel when there is none, which lets OnDestroy repeat what OnDisable
    // already did.
    if (WidgetPanel* panel = _panel) panel->RemoveWidget(*this);
    _panel = nullptr;
    _drawCall = nullptr;
}

void Widget::ParentHasChanged() {
    WidgetPanel* found = WidgetPanel::Find(GetTransform());
    // A move within the same panel keeps the membership and the draw call.
    if (found == _panel.Get()) return;
    RemoveFromPanel();
    if (IsActiveAndEnabled()) CreatePanel();
}

void Widget::AddSelfToPanelEarly() {
    // Serves widgets that have not yet woken or are inactive. When OnEnable runs later,
    // CreatePanel finds the panel already set and returns it.
    if (HasWoken() && IsActiveAndEnabled()) return;
    mAddSelfToPanelBeforeStared = CreatePanel() != nullptr;
}

bool Widget::IsVisibleAt(Vector3 worldPoint) const {
    WidgetPanel* panel = _panel;
    return !panel || panel->IsVisible(worldPoint);
}

int Widget::RaycastDepth() const {
    WidgetPanel* panel = _panel;
    // The panel's depth outweighs the widget's own: panel depth 2 and widget depth 7 give 2007.
    return (panel ? panel->GetDepth() * 1000 : 0) + _depth;
}

bool Widget::IsGeometryMirrored() const {
    return isflipVert && IsWidgetRightToLeft();
}

bool Widget::UpdateVisibility(bool visibleByAlpha, bool visibleByPanel) {
    const bool visible = visibleByAlpha && visibleByPanel;
    // The flag is raised in both directions: a hidden widget must be filled once more to end up
    // empty, and a shown one to get its vertices back.
    if (_isVisible == visible) return false;
    _isVisible = visible;
    _changed = true;
    return true;
}

void Widget::FillGeometry() {
    _geometry.Clear();
    // The buffers were cleared above, so a widget that stops here has no geometry left from an
    // earlier fill.
    if (!fillGeometry || mIsCustomRenderer || !_isVisible) return;
    CachedGeometries::PullFromCachedGeometries(std::max(FillSize(), 4), _geometry);
    OnFill(*_geometry.verts, *_geometry.uvs, *_geometry.cols);
    if (_geometry.verts->Count() > 0 && IsGeometryMirrored()) {
        // Reflects x about the middle of the rectangle, wherever the pivot is. With the pivot on
        // the left and a width of 100, shift is 100 and x = 10 becomes 90; with a centred pivot,
        // shift is 0 and x only changes sign.
        const float shift = (1 - 2 * PivotOffset().x) * _width;
        for (Vector3& v : *_geometry.verts) v.x = shift - v.x;
    }
}

bool Widget::UpdateGeometry(int frame) {
    WidgetPanel* panel = _panel;
    if (!panel) return false;
    // Alpha and visibility come before the test of _changed because both can raise it, and the
    // refill then happens in this same call.
    const float alpha = CalculateFinalAlpha(frame);
    UpdateVisibility(alpha > 0.001f, !panel->cullOutsideClip || panel->IsVisible(*this));
    if (alpha != _lastAlpha) _lastAlpha = alpha, _changed = true;

    bool changed = false;
    if (_changed) {
        _changed = false;
        _lastFillFrame = frame;
        FillGeometry();
        ++WidgetPanel::Statistics().widgetsFilled;
        changed = true;
        // Forgets the last transform version so that the new vertices are transformed below even
        // if the widget has not moved.
        _lastVersion = 0;
        // Compared before _hasGeometry is updated; a refill that stays empty or stays filled
        // leaves the draw calls alone.
        if (_hasGeometry != _geometry.HasVertices()) panel->Rebuild();
        _hasGeometry = _geometry.HasVertices();
        onPostFill(this, 0, _geometry.verts ? _geometry.verts->Count() : 0);
    }
    const uint32_t version = GetTransform().WorldVersion(),
                   panelVersion = panel->GetTransform().WorldVersion();
    if (_geometry.HasVertices() && (version != _lastVersion || panelVersion != _lastPanelVersion)) {
        _lastVersion = version, _lastPanelVersion = panelVersion;
        const Matrix4x4 toPanel =
            panel->GetTransform().WorldToLocalMatrix() * GetTransform().LocalToWorldMatrix();
        // Versions also move when widget and panel travel together. The matrix between them then
        // stays equal and the vertices need no new transform, unless they were just filled.
        if (changed || toPanel != _lastToPanel) {
            _lastToPanel = toPanel;
            _geometry.ApplyTransform(toPanel);
            changed = true;
        }
    }
    return changed;
}

void Widget::OnAnchor(const Vector4& sides) {
    Transform& transform = GetTransform();
    const Vector2 offset = PivotOffset();
    const float left = sides.x, bottom = sides.y, right = sides.z, top = sides.w;
    Vector3 position = transform.LocalPosition();
    const Vector3 scale = transform.LocalScale();
    // The sides are measured in the parent's space, so the size is divided by the local scale:
    // sides 100 apart at scale 2 give a width of 50. A scale of zero counts as 1 to avoid dividing
    // by it.
    const float width = (right - left) / (scale.x == 0 ? 1 : scale.x);
    const float height = (top - bottom) / (scale.y == 0 ? 1 : scale.y);
    // The position is that of the pivot, not of a corner: sides at 0 and 100 with a centred pivot
    // give 50. A direction without anchors keeps its position and size.
    if (IsAnchoredHorizontally()) position.x = std::round(left + (right - left) * offset.x);
    if (IsAnchoredVertically()) position.y = std::round(bottom + (top - bottom) * offset.y);
    if (position != transform.LocalPosition()) transform.SetLocalPosition(position);
    SetDimensions(IsAnchoredHorizontally() ? int(std::lround(width)) : _width,
                  IsAnchoredVertically() ? int(std::lround(height)) : _height);
}

void Widget::OnEnable() {
    WidgetRect::OnEnable();
    // Drops the alpha cached before the widget was disabled, as a parent may have changed since.
    _finalAlphaFrame = -1;
    CreatePanel();
}

void Widget::Start() {
    WidgetRect::Start();
    mAddSelfToPanelBeforeStared = false;
}

void Widget::Update() {
    WidgetRect::Update();
    // A widget moved to another parent may now belong to another panel.
    if (Transform* parent = GetTransform().Parent(); parent != _knownParent) {
        _knownParent = parent;
        ParentHasChanged();
    }
}

void Widget::OnDisable() {
    RemoveFromPanel();
}

void Widget::OnDestroy() {
    RemoveFromPanel();
    // The buffers go back to the shared cache only after the panel has let the widget go. The hook
    // runs last, when the widget's own callbacks are already cleared.
    CachedGeometries::PushToCachedGeometries(_geometry);
    onPostFill = {};
    onChange = {};
    if (WidgetHooks::WidgetDestroyed) WidgetHooks::WidgetDestroyed(*this);
}

// Widgets that stand in for scene renderers.

void Widget::SetIsCustomRenderer(bool custom) {
    if (mIsCustomRenderer == custom) return;
    mIsCustomRenderer = custom;
    fillGeometry = !custom;
    MarkAsChanged();
}

Ref<Material>* Widget::TrailSlot() const {
    Renderer* particles = mBindParticleSystemRenderer;
    return particles && WidgetHooks::TrailMaterialOf ? WidgetHooks::TrailMaterialOf(*particles) : nullptr;
}

void Widget::SetBindRenderer(Renderer* renderer) {
    if (mBindRenderer.Get() == renderer) return;
    mBindRenderer = renderer;
    // Everything learnt from the previous renderer is cleared before the new one is examined,
    // since the branches below set only what applies to it.
    mSubReplaceMain = false;
    mBindParticleSystemRenderer = nullptr;
    mBindMeshFilter = nullptr;
    mBindSubMaterial = nullptr;
    if (renderer) {
        SetBindMainMaterial(renderer->SharedMaterial());
        Ref<Material>* trail =
            WidgetHooks::TrailMaterialOf ? WidgetHooks::TrailMaterialOf(*renderer) : nullptr;
        if (trail) {
            mBindParticleSystemRenderer = renderer;
            // The trails draw with a material of their own: it is the main one when the particles have none.
            if (Material* material = *trail;
                material && WidgetHooks::TrailsOn && WidgetHooks::TrailsOn(*renderer)) {
                if (!mBindMainMaterial) {
                    mSubReplaceMain = true;
                    SetBindMainMaterial(material);
                } else {
                    mBindSubMaterial = material;
                }
            }
        } else if (dynamic_cast<MeshRenderer*>(renderer)) {
            mBindMeshFilter = renderer->GetSceneObject().GetComponent<MeshFilter>();
        }
    }
    // Must follow the choice of materials above: it blanks the renderer's slots, and the originals
    // would be lost if they had not been stored first.
    ResetBindRendererMaterial();
    if (WidgetPanel* panel = _panel) panel->Rebuild();
}

void Widget::SetBindMainMaterial(Material* material) {
    if (mBindMainMaterial.Get() == material) return;
    mBindMainMaterial = material;
    SetMaterial(material);
}

Material* Widget::GetMaterialOnRenderer() const {
    Renderer* renderer = mBindRenderer;
    if (!renderer) return nullptr;
    // When the trail's material stands in for the main one, reading and writing both go to the
    // trail slot, so this pair of methods must agree on the slot.
    if (mSubReplaceMain) {
        Ref<Material>* trail = TrailSlot();
        return trail ? trail->Get() : nullptr;
    }
    return renderer->SharedMaterial();
}

void Widget::SetMaterialOnRenderer(Material* material) {
    Renderer* renderer = mBindRenderer;
    if (!renderer) return;
    if (!mSubReplaceMain) return renderer->SetSharedMaterial(material);
    if (Ref<Material>* trail = TrailSlot()) *trail = material;
}

Material* Widget::GetBindMainDrawInstanceMaterial() {
    Renderer* renderer = mBindRenderer;
    if (!renderer) return nullptr;
    // A trail has no copy of its own: its material is shared.
    return mSubReplaceMain ? GetMaterialOnRenderer() : renderer->OwnMaterial();
}

int64_t Widget::BindMeshInstanceID() const {
    MeshFilter* filter = mBindMeshFilter;
    return filter && filter->SharedMesh ? filter->SharedMesh->Id() : 0;
}

void Widget::ResetBindRendererMaterial() {
    Renderer* renderer = mBindRenderer;
    if (!renderer) return;
    // Until the draw call hands its materials over, the renderer draws nothing.
    Material& empty = WidgetDrawCall::EmptyMaterial();
    if (mBindMainMaterial) SetMaterialOnRenderer(&empty);
    if (mBindSubMaterial) {
        if (Ref<Material>* trail = TrailSlot()) *trail = &empty;
    }
    // With no draw call material remembered, SetDynamicMaterial recognises only the main and the
    // empty material as its own.
    mDrawCallMaterial = nullptr;
}

void Widget::SetDynamicMaterial(Material* material) {
    Renderer* renderer = mBindRenderer;
    if (!renderer) return;
    Material* onRenderer = GetMaterialOnRenderer();
    // A material put on the renderer from outside becomes the widget's own.
    if (onRenderer && onRenderer != mBindMainMaterial.Get() &&
        onRenderer != &WidgetDrawCall::EmptyMaterial() && onRenderer != mDrawCallMaterial.Get()) {
        mBindMainMaterial = onRenderer;
        // Set directly rather than through SetMaterial, so the widget stays on its panel and a
        // rebuild sorts out the draw calls.
        _material = onRenderer;
        if (WidgetPanel* panel = _panel) panel->Rebuild();
        return;
    }
    mDrawCallMaterial = material;
    SetMaterialOnRenderer(material);
    // The trails beside the particles take the draw call's copy of their material, in a queue of its own.
    if (Material* sub = mBindSubMaterial; sub && _drawCall) {
        Ref<Material>* trail = TrailSlot();
        Material* copy = _drawCall->SubMaterialCopy(*sub);
        if (trail && copy) *trail = copy;
    }
}

Vector2 Widget::GetFixedSize() const {
    Vector2 size{float(_width), float(_height)};
    if (!mIsCustomRenderer || mCheckWidgetSize) return size;
    for (Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (t->GetSceneObject().GetComponent<WidgetRoot>()) {
            const Vector3 root = t->LossyScale(), own = GetTransform().LossyScale();
            // Expresses the size in units of the root instead of the widget's own scale: a width
            // of 100 with a root scale of 1 and an own scale of 2 becomes 50.
            return {size.x * root.x / (own.x == 0 ? 1 : own.x), size.y * root.y / (own.y == 0 ? 1 : own.y)};
        }
    }
    return size;
}

void Widget::ChangeStencil(int& field, int value) {
    if (field == value) return;
    // Read before RemoveFromPanel clears it, so that a widget which had no panel does not gain one
    // here. The field changes while the widget is off the panel, and joining again sorts it by the
    // new value.
    WidgetPanel* panel = _panel;
    RemoveFromPanel();
    field = value;
    if (panel && IsActiveAndEnabled()) CreatePanel();
}

void Widget::SetStencilRef(int value) {
    ChangeStencil(mStencilRef, value);
}
void Widget::SetStencilComp(int value) {
    ChangeStencil(mStencilComp, value);
}
void Widget::SetStencilOp(int value) {
    ChangeStencil(mStencilOp, value);
}

}  // namespace qel
