#pragma once

#include "engine/base/math.h"

namespace qel {

class Transform;

/// The box around what the widgets at and below `content` draw, in the space of `relativeTo`: its lowest
/// and highest corner. Inactive widgets are left out; without any widget both corners are the content's
/// origin there.
struct WidgetBox {
    Vector3 min, max;
    bool empty = true;

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
};

WidgetBox RelativeWidgetBounds(const Transform& relativeTo, const Transform& content);

}  // namespace qel
