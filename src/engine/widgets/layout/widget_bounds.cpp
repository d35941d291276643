/*
 * Grows a box over the world corners of the active widgets below the content, each taken into the
 * other transform's space first.
 */
#include "engine/widgets/layout/widget_bounds.h"

#include "engine/widgets/widget.h"

namespace qel {

WidgetBox RelativeWidgetBounds(const Transform& relativeTo, const Transform& content) {
    WidgetBox box;
    const Matrix4x4 toSpace = relativeTo.WorldToLocalMatrix();
    for (const Widget* widget :
         content.GetSceneObject().GetComponents<Widget>(SceneObject::Reach::Children, false)) {
        if (!widget->IsActiveAndEnabled()) continue;
        for (const Vector3& corner : widget->WorldCorners()) {
            // Corners are turned before they are compared, so the box lies along the axes of
            // `relativeTo` even when a widget is rotated.
            const Vector3 point = toSpace * Vector4(corner, 1);
            box.min = box.empty ? point : glm::min(box.min, point);
            box.max = box.empty ? point : glm::max(box.max, point);
            box.empty = false;
        }
    }
    // `empty` stays true here, which tells this single point from a real box.
    if (box.empty) box.min = box.max = toSpace * Vector4(content.Position(), 1);
    return box;
}

}  // namespace qel
