/*
 * Turns the widgets of the enabled panels into draw calls, once a frame. The first panel whose
 * LateUpdate runs calls UpdateAll, which walks the shared `panels` list by depth; a panel's
 * UpdateSelf sorts its widgets, lets them refresh their geometry, refills the draw calls that need
 * it and then sets materials and clip values. Render queues come last, across the panels, since
 * they depend on how many draw calls there are by then. Many setters just raise flags
 * (`panelsSorted`, `_sort`, `_rebuild`) that a later step reads.
 */
#include "engine/widgets/widget_panel.h"

#include "engine/gfx/settings.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_draw_call.h"
#include "engine/widgets/widget_hooks.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"

#include <algorithm>

namespace qel {
namespace {

// Raw pointers, put in by OnEnable and taken out by OnDisable and OnDestroy, so a pointer found
// here belongs to a live panel. The order can be relied on only while `panelsSorted` is true;
// List() restores it.
std::vector<WidgetPanel*> panels;
bool panelsSorted = true;
// The frame in which UpdateAll last ran, shared by the panels, so that the LateUpdate of the
// others returns at once in that frame.
int updatedFrame = -1;
WidgetPanel::Counts counts;

bool SameBatch(const WidgetDrawCall& drawCall, const Widget& widget) {
    return drawCall.baseMaterial.Get() == widget.GetMaterial() &&
           drawCall.mainTexture.Get() == widget.MainTexture() &&
           drawCall.shader.Get() == widget.GetShader() && drawCall.stencilRef == widget.GetStencilRef() &&
           drawCall.stencilComp == widget.GetStencilComp() && drawCall.stencilOp == widget.GetStencilOp() &&
           !drawCall.isCustomRenderer && !widget.GetIsCustomRenderer();
}

/// The clip region of `panel`, as left, bottom, right, top in the space of `space`.
Vector4 RegionIn(const WidgetPanel& panel, const Transform& space) {
    // Two opposite corners are carried over; min and max put them in order again when a negative
    // scale, such as mirroring gives, swaps them. With both spaces the same, centre (10, 0) and
    // size 100 by 50 give -40, -25, 60, 25.
    const Vector4 region = panel.FinalClipRegion();
    const Matrix4x4 toSpace = space.WorldToLocalMatrix() * panel.GetTransform().LocalToWorldMatrix();
    const Vector3 a = toSpace * Vector4(region.x - region.z / 2, region.y - region.w / 2, 0, 1);
    const Vector3 b = toSpace * Vector4(region.x + region.z / 2, region.y + region.w / 2, 0, 1);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

const std::vector<WidgetPanel*>& WidgetPanel::List() {
    if (!panelsSorted) {
        // Stable, so that panels of equal depth keep their places from one sort to the next.
        std::ranges::stable_sort(panels, {}, &WidgetPanel::_depth);
        panelsSorted = true;
    }
    return panels;
}

WidgetPanel::Counts& WidgetPanel::Statistics() {
    return counts;
}

WidgetPanel* WidgetPanel::Find(Transform& transform) {
    // The walk begins at the transform itself, so a caller that wants the panel above must pass
    // the parent, as ParentPanel does. A panel that is ending is passed over in favour of the next
    // one up.
    for (Transform* t = &transform; t; t = t->Parent()) {
        if (auto* panel = t->GetSceneObject().GetComponent<WidgetPanel>(); panel && !panel->IsEnding())
            return panel;
    }
    return nullptr;
}

void WidgetPanel::SetAlpha(float alpha) {
    // Clamped before the comparison, so setting 1.5 on a panel that has 1 changes nothing.
    // Resetting `_finalAlphaFrame` makes the next CalculateFinalAlpha work the value out anew,
    // even within the same frame.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (_alpha == alpha) return;
    _alpha = alpha;
    _finalAlphaFrame = -1;
    for (Widget* widget : _widgets) widget->MarkAsChanged();
}

float WidgetPanel::CalculateFinalAlpha(int frame) {
    // Worked out once for a frame and then reused, until SetAlpha or Invalidate resets the frame.
    // An alpha of 0.5 below a parent whose final alpha is 0.8 gives 0.4.
    if (_finalAlphaFrame != frame) {
        _finalAlphaFrame = frame;
        WidgetRect* parent = ParentRect();
        _finalAlpha = (parent ? parent->CalculateFinalAlpha(frame) : 1.0f) * _alpha;
    }
    return _finalAlpha;
}

void WidgetPanel::SetDepth(int depth) {
    if (_depth == depth) return;
    _depth = depth;
    panelsSorted = false;
}

void WidgetPanel::SetBaseClipRegion(Vector4 region) {
    // Each update finds again which widgets lie inside.
    _clipRegion = region;
}

void WidgetPanel::SetClipOffset(Vector2 offset) {
    // The early return also ends the round when a handler sets the same offset again. The offset
    // is stored before the call, so the handler already reads the new one.
    if (_clipOffset == offset) return;
    _clipOffset = offset;
    onClipMove(this);
}

Vector4 WidgetPanel::FinalClipRegion() const {
    Vector4 region = _clipRegion;
    // Without a size of its own, it reaches as far as anything could.
    if (region.z <= 0) region.z = 1e6f;
    if (region.w <= 0) region.w = 1e6f;
    return {region.x + _clipOffset.x, region.y + _clipOffset.y, region.z, region.w};
}

// Stops at three because UpdateDrawCallState has three sets of shader values to fill. IsVisible
// has no such limit and tests the clipping panels all the way up.
int WidgetPanel::ClipCount() const {
    int count = 0;
    for (const WidgetPanel* p = this; p && count < 3; p = p->ParentPanel())
        if (p->HasClipping()) ++count;
    return count;
}

// The order is bottom left, top left, top right, bottom right. AnchorSide and UpdateAnchors rely
// on corners 0 and 2 being opposite ones.
WidgetRect::Corners WidgetPanel::LocalCorners() const {
    const Vector4 r = FinalClipRegion();
    const float x0 = r.x - r.z / 2, y0 = r.y - r.w / 2, x1 = r.x + r.z / 2, y1 = r.y + r.w / 2;
    return {Vector3{x0, y0, 0}, Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}};
}

WidgetPanel* WidgetPanel::ParentPanel() const {
    Transform* parent = GetTransform().Parent();
    return parent ? Find(*parent) : nullptr;
}

bool WidgetPanel::IsVisible(Vector3 worldPoint) const {
    for (const WidgetPanel* p = this; p; p = p->ParentPanel()) {
        if (!p->HasClipping()) continue;
        const Vector3 local = p->GetTransform().InverseTransformPoint(worldPoint);
        // Here z and w are the full size, so the distance from the centre is held against half of
        // it; a point right on the edge is inside.
        const Vector4 r = p->FinalClipRegion();
        if (std::abs(local.x - r.x) > r.z / 2 || std::abs(local.y - r.y) > r.w / 2) return false;
    }
    return true;
}

bool WidgetPanel::IsVisible(const Widget& widget) const {
    bool anyClip = false;
    // Looks for a clipping panel first, which spares the corner work when nothing clips.
    for (const WidgetPanel* p = this; p && !anyClip; p = p->ParentPanel()) anyClip = p->HasClipping();
    if (!anyClip) return true;
    const Corners corners = widget.WorldCorners();
    for (const WidgetPanel* p = this; p; p = p->ParentPanel()) {
        if (!p->HasClipping()) continue;
        // RegionIn gives sides, so z is the right one and w the top, unlike in FinalClipRegion.
        // What is tested is the box around the widget's four corners, so a rotated widget may
        // count as visible when only its box touches the region.
        const Vector4 r = RegionIn(*p, p->GetTransform());
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const Vector3& corner : corners) {
            const Vector3 local = p->GetTransform().InverseTransformPoint(corner);
            x0 = std::min(x0, local.x), y0 = std::min(y0, local.y);
            x1 = std::max(x1, local.x), y1 = std::max(y1, local.y);
        }
        if (x1 < r.x || x0 > r.z || y1 < r.y || y0 > r.w) return false;
    }
    return true;
}

void WidgetPanel::AddWidget(Widget& widget) {
    if (std::ranges::find(_widgets, &widget) != _widgets.end()) return;
    _widgets.push_back(&widget);
    SortWidgets();
}

void WidgetPanel::RemoveWidget(Widget& widget) {
    const auto at = std::ranges::find(_widgets, &widget);
    if (at == _widgets.end()) return;
    _widgets.erase(at);
    // The widget must let go of its draw call, since the coming rebuild may destroy that or give
    // it to other widgets.
    widget.SetDrawCall(nullptr);
    _rebuild = true;
}

void WidgetPanel::OnEnable() {
    WidgetRect::OnEnable();
    panels.push_back(this);
    panelsSorted = false;
    _rebuild = true;
    const int frame = Time::FrameCount();
    const int cameraFrame =
        WidgetHooks::UICameraLateUpdateFrame ? WidgetHooks::UICameraLateUpdateFrame() : frame;
    const bool ignores = GetSceneObject().Layer() == 8 || ignoreSkipLateUpdate;
    // When the event camera has not run its late update in this frame, the panel sits the frame
    // out; -1 means there is nothing to skip. Without the hook both frames are equal, so nothing
    // is skipped.
    mSkipLateUpdateFrame = cameraFrame != frame && !ignores ? frame : -1;
    // Widgets below that were enabled before their panel join it now.
    for (Widget* widget : GetSceneObject().GetComponents<Widget>(SceneObject::Reach::Children, false)) {
        if (!widget->GetPanel() && widget->IsActiveAndEnabled()) widget->CreatePanel();
    }
}

void WidgetPanel::OnDisable() {
    std::erase(panels, this);
    // Walks a copy, because RemoveWidget erases from `_widgets` and would upset a loop over the
    // list itself.
    for (Widget* widget : std::vector(_widgets)) widget->RemoveFromPanel();
    DestroyDrawCalls(0);
}

void WidgetPanel::OnDestroy() {
    std::erase(panels, this);
    for (Widget* widget : std::vector(_widgets)) widget->RemoveFromPanel();
    DestroyDrawCalls(0);
}

void WidgetPanel::OnAnchor(const Vector4& sides) {
    // The sides are in the parent's units, the region in the panel's own, which a scaled panel makes differ.
    const Vector3 position = GetTransform().LocalPosition(), scale = GetTransform().LocalScale();
    // A scale of 0 counts as 1, to avoid dividing by zero. Sides 0, 0, 200, 100 with the panel at
    // (50, 50) and a scale of 2 give the centre (25, 0) and the size 100 by 50.
    const float sx = scale.x != 0 ? scale.x : 1, sy = scale.y != 0 ? scale.y : 1;
    SetBaseClipRegion({((sides.x + sides.z) / 2 - position.x) / sx,
                       ((sides.y + sides.w) / 2 - position.y) / sy, (sides.z - sides.x) / sx,
                       (sides.w - sides.y) / sy});
}

bool WidgetPanel::SkipsThisFrame(int frame) {
    // The mark holds for one frame: the first call in a later frame clears it, and from then on
    // this line answers.
    if (mSkipLateUpdateFrame < 0) return false;
    const bool skip = mSkipLateUpdateFrame == frame;
    if (!skip) mSkipLateUpdateFrame = -1;
    return skip;
}

void WidgetPanel::LateUpdate() {
    const int frame = Time::FrameCount();
    if (updatedFrame == frame) return;
    updatedFrame = frame;
    UpdateAll();
}

void WidgetPanel::UpdateAll() {
    const int frame = Time::FrameCount();
    updatedFrame = frame;
    // A panel's update may enable or disable others; those it enables wait for the next frame.
    static std::vector<WidgetPanel*> walked;
    walked.assign(List().begin(), List().end());
    for (WidgetPanel* panel : walked) {
        // The pointer is looked up in the live list before it is used, as an earlier panel's
        // update may have destroyed this one.
        if (std::ranges::find(panels, panel) == panels.end() || panel->SkipsThisFrame(frame)) continue;
        panel->UpdateSelf(frame);
    }
    // Automatic panels share one running queue in depth order, so a higher panel draws later. The
    // others begin at their own number and leave the running one alone.
    int queue = 3000;
    for (WidgetPanel* panel : List()) {
        if (panel->renderQueue == RenderQueueMode::Automatic)
            queue = panel->AssignRenderQueues(queue);
        else
            panel->AssignRenderQueues(panel->startingRenderQueue);
    }
}

int WidgetPanel::AssignRenderQueues(int start) {
    int queue = start;
    for (const Ref<WidgetDrawCall>& held : _drawCalls) {
        WidgetDrawCall* drawCall = held;
        if (!drawCall) continue;
        // Explicit puts all the draw calls on the same queue. Otherwise each takes one queue and
        // one more for each sub material: from 3000, a plain draw call gets 3000, one with a
        // single sub material gets 3001 and 3002, and the next free queue is 3003.
        const bool explicitly = renderQueue == RenderQueueMode::Explicit;
        drawCall->SetRenderQueue(queue, explicitly ? 0 : 1);
        if (!explicitly) queue += 1 + int(drawCall->mSubMaterial2DrawMaterial.size());
    }
    return renderQueue == RenderQueueMode::Explicit ? start + 1 : queue;
}

void WidgetPanel::UpdateSelf(int frame) {
    if (_updateFrame == frame) return;
    _updateFrame = frame;
    // Sorting has to come before the filling, since batches form between neighbours in this list.
    if (_sort) {
        std::ranges::stable_sort(_widgets, {}, &Widget::GetDepth);
        _sort = false;
    }
    // By index: a widget's post-fill notice may run a script that adds or removes widgets.
    for (size_t i = 0; i < _widgets.size(); ++i) {
        Widget* widget = _widgets[i];
        if (!widget->UpdateGeometry(frame)) continue;
        // A widget that already has a draw call only needs that one refilled. One that has none
        // but now has something to show may split or join batches, so the whole panel is batched
        // again.
        if (WidgetDrawCall* drawCall = widget->DrawCall())
            drawCall->isDirty = true;
        else if (widget->Geometry().HasVertices() || widget->GetIsCustomRenderer())
            _rebuild = true;
    }
    // FillAllDrawCalls fills the dirty draw calls along with the rest, so the two branches exclude
    // each other.
    if (std::exchange(_rebuild, false)) {
        FillAllDrawCalls();
    } else {
        for (const Ref<WidgetDrawCall>& held : _drawCalls) {
            if (WidgetDrawCall* drawCall = held; drawCall && drawCall->isDirty) FillDrawCall(*drawCall);
        }
    }
    // Done even when no widget changed, because the clip regions also depend on transforms, which
    // can move without touching any geometry.
    for (const Ref<WidgetDrawCall>& held : _drawCalls) {
        if (WidgetDrawCall* drawCall = held) UpdateDrawCallState(*drawCall);
    }
}

// Keeps the object in the slot if there is one, so that a rebuild does not make new scene objects
// each time. The caller counts `index` up one by one, so it is at most the size of the list and
// push_back lands on it.
WidgetDrawCall& WidgetPanel::TakeDrawCall(size_t index) {
    if (index < _drawCalls.size()) {
        if (WidgetDrawCall* kept = _drawCalls[index]) return *kept;
    }
    SceneObject& object = SceneObject::Create("_UIDrawCall");
    object.Flags = HideFlags::Hidden;
    // The object outlasts a change of scene, so the panel has to destroy it itself, through
    // DestroyDrawCalls.
    object.KeepAcrossScenes();
    object.SetLayer(GetSceneObject().Layer());
    auto& drawCall = object.AddComponent<WidgetDrawCall>();
    drawCall.Flags = HideFlags::Hidden;
    drawCall.manager = this;
    ++counts.drawCallsBuilt;
    if (index < _drawCalls.size())
        _drawCalls[index] = &drawCall;
    else
        _drawCalls.push_back(&drawCall);
    return drawCall;
}

void WidgetPanel::DestroyDrawCalls(size_t from) {
    for (size_t i = from; i < _drawCalls.size(); ++i) {
        // At once, so that it is not drawn in this frame.
        if (WidgetDrawCall* drawCall = _drawCalls[i]) DestroyNow(&drawCall->GetSceneObject());
    }
    _drawCalls.resize(std::min(from, _drawCalls.size()));
}

void WidgetPanel::FillAllDrawCalls() {
    size_t used = 0;
    WidgetDrawCall* current = nullptr;
    for (Widget* widget : _widgets) {
        // Cleared first, so that a widget without vertices does not go on pointing to a draw call
        // that may be destroyed below.
        widget->SetDrawCall(nullptr);
        if (!widget->Geometry().HasVertices() && !widget->GetIsCustomRenderer()) continue;
        // Only neighbours in depth order share a draw call, since merging across another batch
        // would change what covers what. Materials A, A, B, A make three draw calls, not two.
        if (!current || !SameBatch(*current, *widget)) {
            current = &TakeDrawCall(used++);
            current->baseMaterial = widget->GetMaterial();
            current->mainTexture = widget->MainTexture();
            current->shader = widget->GetShader();
            current->stencilRef = widget->GetStencilRef();
            current->stencilComp = widget->GetStencilComp();
            current->stencilOp = widget->GetStencilOp();
            current->isCustomRenderer = widget->GetIsCustomRenderer();
            // A reused draw call still has the range and count of its last batch, so they start
            // over.
            current->depthStart = INT_MAX, current->depthEnd = INT_MIN;
            current->widgetCount = 0;
        }
        widget->SetDrawCall(current);
        current->depthStart = std::min(current->depthStart, widget->GetDepth());
        current->depthEnd = std::max(current->depthEnd, widget->GetDepth());
        ++current->widgetCount;
    }
    // Comes after the loop, when no widget points to the surplus draw calls any more.
    DestroyDrawCalls(used);
    // The sub materials of the renderers that widgets stand in for, such as particle trails, get copies of
    // their own, with queues of their own.
    static std::vector<Material*> subs;
    for (const Ref<WidgetDrawCall>& held : _drawCalls) {
        WidgetDrawCall* drawCall = held;
        if (!drawCall) continue;
        subs.clear();
        if (drawCall->isCustomRenderer) {
            for (Widget* widget : _widgets)
                if (widget->DrawCall() == drawCall && widget->GetBindSubMaterial())
                    subs.push_back(widget->GetBindSubMaterial());
        }
        drawCall->UpdateSubMaterials(subs);
    }
    for (const Ref<WidgetDrawCall>& held : _drawCalls) {
        if (WidgetDrawCall* drawCall = held) FillDrawCall(*drawCall);
    }
}

void WidgetPanel::FillDrawCall(WidgetDrawCall& drawCall) {
    ++counts.drawCallsFilled;
    // Room for all at once: growing on the way would hold the old buffers and the new ones together. The
    // buffers are the pool's again once the mesh has the vertices, so that the draw calls share them.
    int vertices = 0;
    for (const Widget* widget : _widgets) {
        if (widget->DrawCall() == &drawCall) vertices += widget->Geometry().BufferedCount();
    }
    drawCall.PullBuffers(vertices);
    // Written in the list's order, so that within the mesh a widget of greater depth comes later
    // and draws over the ones before it.
    for (Widget* widget : _widgets) {
        if (widget->DrawCall() == &drawCall)
            widget->WriteToBuffers(*drawCall.verts, *drawCall.uvs, *drawCall.cols);
    }
    // The upload reads the buffers, so it has to come before PushBuffers gives them back.
    drawCall.UpdateGeometry();
    drawCall.PushBuffers();
    drawCall.isDirty = false;
}

void WidgetPanel::UpdateDrawCallState(WidgetDrawCall& drawCall) {
    const int clipCount = ClipCount();
    drawCall.UpdateMaterials(clipCount, clipping == PanelClipping::TextureMask);
    if (drawCall.isCustomRenderer) {
        // Stand-ins hand the draw call's material, with its render queue, to the renderers they stand for.
        for (Widget* widget : _widgets)
            if (widget->DrawCall() == &drawCall) widget->SetDynamicMaterial(drawCall.DynamicMaterial());
    }
    SceneObject& object = drawCall.GetSceneObject();
    if (object.Layer() != GetSceneObject().Layer()) object.SetLayer(GetSceneObject().Layer());
    // Clamped before the cast, which would otherwise wrap: 40000 becomes 32767 rather than a
    // negative order.
    drawCall.SortingOrder = int16_t(std::clamp(sortingOrder, -32768, 32767));
    drawCall.mSortingOrder = sortingOrder;
    if (drawCall.mSortingLayerName != sortingLayerName) {
        // An unknown name draws in the first layer.
        drawCall.mSortingLayerName = sortingLayerName;
        const auto& names = RenderSettings::SortingLayers;
        const auto found = std::ranges::find(names, sortingLayerName);
        drawCall.SortingLayer = found == names.end() ? 0 : int16_t(found - names.begin());
    }
    if (clipCount == 0) return;
    // The clip regions, this panel's first, in the draw call's space, which is this panel's.
    static const ShaderId ranges[] = {"_ClipRange0", "_ClipRange1", "_ClipRange2"};
    static const ShaderId args[] = {"_ClipArgs0", "_ClipArgs1", "_ClipArgs2"};
    static const ShaderId clipTex = "_ClipTex";
    int index = 0;
    // Panels that do not clip take no slot, so slot 0 belongs to the nearest one that does.
    // ClipCount counts in the same way and stops at three, which keeps `index` within the arrays.
    for (const WidgetPanel* p = this; p && index < clipCount; p = p->ParentPanel()) {
        if (!p->HasClipping()) continue;
        const Vector4 r = RegionIn(*p, GetTransform());
        // The lower bound keeps an empty region from dividing by zero. The vector holds offset and
        // scale, so that p * scale + offset runs from -1 to 1 across the region: centre 50 and
        // half size 100 give -0.5 and 0.01, and the right edge at 150 comes to 1.
        const Vector2 half{std::max((r.z - r.x) / 2, 1e-3f), std::max((r.w - r.y) / 2, 1e-3f)};
        const Vector2 center{(r.x + r.z) / 2, (r.y + r.w) / 2};
        drawCall.RendererValues.SetVector(ranges[index],
                                          {-center.x / half.x, -center.y / half.y, 1 / half.x, 1 / half.y});
        // The sharpness is half the size over the softness, so 100 over 4 gives 25. Without
        // softness it is so large that the edge is hard.
        const Vector2 softness = p->clipping == PanelClipping::SoftClip ? p->clipSoftness : Vector2{0, 0};
        const Vector2 sharpness{softness.x > 0 ? half.x / softness.x : 1e5f,
                                softness.y > 0 ? half.y / softness.y : 1e5f};
        drawCall.RendererValues.SetVector(args[index], {sharpness.x, sharpness.y, 0, 1});
        // Only the first region can bring a texture; a TextureMask panel farther up cuts by its
        // rectangle alone.
        if (index == 0 && p->clipping == PanelClipping::TextureMask)
            drawCall.RendererValues.SetTexture(clipTex, p->clipTexture);
        ++index;
    }
}

}  // namespace qel
