#pragma once

#include "engine/base/math.h"
#include "engine/world/component.h"

#include <optional>
#include <vector>

namespace qel {

struct Ray;

/// The box in which its object takes pointer events: a rectangle in the object's own x-y plane. With a zero
/// size it is the rectangle of the widget on the same object.
class WidgetCollider : public Component {
public:
    Vector3 center;
    Vector3 size;

    /// The enabled colliders of active objects, in no order.
    static const std::vector<WidgetCollider*>& All();

    /// Where the ray meets the box's plane in front of its origin, when that lies inside the box: the distance
    /// along the ray.
    std::optional<float> Intersect(const Ray& ray) const;

    /// Centre and size in its own space, after the widget's rectangle is taken in.
    void Box(Vector3& boxCenter, Vector3& boxSize) const;

    /// Takes the widget's rectangle now, as the box.
    void ResizeToWidget();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t _listed = -1;
};

}  // namespace qel
