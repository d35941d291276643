#include "engine/widgets/events/widget_collider.h"

#include "engine/gfx/camera.h"
#include "engine/widgets/widget.h"

#include <cmath>

namespace qel {
namespace {

std::vector<WidgetCollider*> colliders;

}  // namespace

const std::vector<WidgetCollider*>& WidgetCollider::All() {
    return colliders;
}

void WidgetCollider::OnEnable() {
    _listed = static_cast<int32_t>(colliders.size());
    colliders.push_back(this);
}

void WidgetCollider::OnDisable() {
    // Swap the last one into the gap, so that leaving costs the same for ten colliders as for ten thousand.
    if (_listed < 0) return;
    WidgetCollider* last = colliders.back();
    colliders[_listed] = last;
    last->_listed = _listed;
    colliders.pop_back();
    _listed = -1;
}

void WidgetCollider::Box(Vector3& boxCenter, Vector3& boxSize) const {
    boxCenter = center, boxSize = size;
    if (size.x != 0 || size.y != 0) return;
    if (const Widget* widget = GetSceneObject().GetComponent<Widget>()) {
        const Vector4 sides = widget->GetDrawingDimensions();  // left, bottom, right, top
        boxCenter = {(sides.x + sides.z) / 2, (sides.y + sides.w) / 2, center.z};
        boxSize = {sides.z - sides.x, sides.w - sides.y, 0};
    }
}

void WidgetCollider::ResizeToWidget() {
    size = {};
    Vector3 boxCenter, boxSize;
    Box(boxCenter, boxSize);
    center = boxCenter, size = boxSize;
}

std::optional<float> WidgetCollider::Intersect(const Ray& ray) const {
    Vector3 boxCenter, boxSize;
    Box(boxCenter, boxSize);
    if (boxSize.x <= 0 || boxSize.y <= 0) return std::nullopt;

    // Meet the box's plane in the object's own space, where the box is axis-aligned.
    const Transform& transform = GetTransform();
    const Vector3 origin = transform.InverseTransformPoint(ray.origin);
    const Vector3 direction = transform.InverseTransformVector(ray.direction);
    if (std::abs(direction.z) < 1e-9f) return std::nullopt;
    const float along = (boxCenter.z - origin.z) / direction.z;
    if (!(along >= 0)) return std::nullopt;
    const Vector3 point = origin + direction * along;
    if (std::abs(point.x - boxCenter.x) > boxSize.x / 2 || std::abs(point.y - boxCenter.y) > boxSize.y / 2) {
        return std::nullopt;
    }
    // The distance in the world, for ordering hits of equal depth.
    return glm::length(transform.TransformPoint(point) - ray.origin);
}

}  // namespace qel
