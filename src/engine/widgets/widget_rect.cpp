/*
 * Places rectangles by their anchors and gives their corners in other spaces. UpdateAnchors finds
 * the four sides in the parent's space through AnchorSide and hands them to the virtual OnAnchor,
 * where the derived type turns them into its own position or size. OnEnable, Start and Update call
 * it as `updateAnchors` says, while the anchor setters call it at once.
 */
#include "engine/widgets/widget_rect.h"

#include "engine/gfx/shader.h"
#include "engine/widgets/widget_hooks.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"

namespace qel {
namespace {

/// Where an anchor puts its side, along one axis of `relativeTo`.
float AnchorSide(const WidgetAnchor& anchor, const Transform* relativeTo, bool horizontal, float otherwise) {
    Transform* target = anchor.target;
    if (!target) return otherwise;
    // Without a `relativeTo` the world itself is the space, so the identity stands in.
    const Matrix4x4 toLocal = relativeTo ? relativeTo->WorldToLocalMatrix() : Matrix4x4(1);
    float low, high;
    if (auto* rect = target->GetSceneObject().GetComponent<WidgetRect>()) {
        const WidgetRect::Corners world = rect->WorldCorners();
        const Vector3 a = toLocal * Vector4(world[0], 1), b = toLocal * Vector4(world[2], 1);
        low = horizontal ? a.x : a.y;
        high = horizontal ? b.x : b.y;
    } else {
        // A target without a rectangle is a single point, so `relative` has no effect and only the
        // pixel offset counts.
        const Vector3 p = toLocal * Vector4(target->Position(), 1);
        low = high = horizontal ? p.x : p.y;
    }
    // With a low side of 100, a high side of 300, `relative` 0.5 and `absolute` -10, the side
    // lands at 190.
    return low + (high - low) * anchor.relative + float(anchor.absolute);
}

}  // namespace

Shader* FindWidgetShader(std::string_view name) {
    // A hook takes the place of Shader::Find altogether: when it returns null, no second search
    // follows.
    return WidgetHooks::LoadShader ? WidgetHooks::LoadShader(name) : Shader::Find(name);
}

bool IsWidgetRightToLeft() {
    return WidgetHooks::IsRightToLeft && WidgetHooks::IsRightToLeft();
}

WidgetRect::Corners WidgetRect::WorldCorners() const {
    // LocalCorners is virtual, so a panel gives the corners of its clip region here.
    Corners corners = LocalCorners();
    const Matrix4x4& toWorld = GetTransform().LocalToWorldMatrix();
    for (Vector3& corner : corners) corner = Vector3(toWorld * Vector4(corner, 1));
    return corners;
}

WidgetRect::Corners WidgetRect::GetSides(const Transform* relativeTo) const {
    Corners corners = WorldCorners();
    if (relativeTo) {
        const Matrix4x4 toLocal = relativeTo->WorldToLocalMatrix();
        for (Vector3& corner : corners) corner = Vector3(toLocal * Vector4(corner, 1));
    }
    return corners;
}

WidgetRect* WidgetRect::ParentRect() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* rect = t->GetSceneObject().GetComponent<WidgetRect>()) return rect;
    }
    return nullptr;
}

// Each side is tied to the same side of the target, 0 being its left or bottom and 1 its right or
// top. A left of 10 and a right of -10 thus inset the rectangle by 10 on both sides.
void WidgetRect::SetAnchor(Transform* target, int left, int bottom, int right, int top) {
    leftAnchor.Set(target, 0, left);
    bottomAnchor.Set(target, 0, bottom);
    rightAnchor.Set(target, 1, right);
    topAnchor.Set(target, 1, top);
    UpdateAnchors();
}

void WidgetRect::SetAnchorRelative(Transform* target, float left, int leftPixels, float bottom,
                                   int bottomPixels, float right, int rightPixels, float top, int topPixels) {
    leftAnchor.Set(target, left, leftPixels);
    bottomAnchor.Set(target, bottom, bottomPixels);
    rightAnchor.Set(target, right, rightPixels);
    topAnchor.Set(target, top, topPixels);
    UpdateAnchors();
}

// Does not lay out again, so the rectangle stays where the anchors last put it.
void WidgetRect::ClearAnchors() {
    leftAnchor = rightAnchor = bottomAnchor = topAnchor = {};
}

void WidgetRect::UpdateAnchors() {
    if (!IsAnchored()) return;
    _anchorFrame = Time::FrameCount();
    const Transform* parent = GetTransform().Parent();
    // Its present sides serve as the fallback: a side whose anchor has no target stays where it is
    // while the others move.
    const Corners own = GetSides(parent);
    const Vector4 sides{
        AnchorSide(leftAnchor, parent, true, own[0].x), AnchorSide(bottomAnchor, parent, false, own[0].y),
        AnchorSide(rightAnchor, parent, true, own[2].x), AnchorSide(topAnchor, parent, false, own[2].y)};
    OnAnchor(sides);
}

void WidgetRect::Invalidate(bool) {
    _finalAlphaFrame = -1;
}

void WidgetRect::StartArabicInit() {
    // The flag is set even when nothing is mirrored, so this decides only once; a second pass
    // would turn the scale back.
    if (std::exchange(isArabicInitDone, true)) return;
    if (!isArabicFlip || !IsWidgetRightToLeft()) return;
    Vector3 scale = GetTransform().LocalScale();
    scale.x = -scale.x;
    GetTransform().SetLocalScale(scale);
}

void WidgetRect::OnEnable() {
    if (updateAnchors == AnchorUpdate::OnEnable) UpdateAnchors();
}

void WidgetRect::Start() {
    StartArabicInit();
    // Runs after StartArabicInit because that may mirror the scale, and with it the corners the
    // anchors start from. OnEnable mode is therefore laid out a second time here.
    if (updateAnchors == AnchorUpdate::OnStart || updateAnchors == AnchorUpdate::OnEnable) UpdateAnchors();
}

void WidgetRect::Update() {
    // Skips a frame in which the anchors were already applied, for instance by SetAnchor.
    if (updateAnchors == AnchorUpdate::OnUpdate && _anchorFrame != Time::FrameCount()) UpdateAnchors();
}

}  // namespace qel
