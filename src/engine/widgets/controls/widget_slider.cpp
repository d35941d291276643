/*
 * Turns presses, drags and arrow keys into values for the inherited SetValue, which clamps and
 * snaps them. Press and drag both map the pointer's place on the bar to a value, so no movement is
 * added up between events.
 */
#include "engine/widgets/controls/widget_slider.h"

#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/widget.h"

namespace qel {

std::optional<float> WidgetSlider::ValueUnderPointer() const {
    const Widget* full = FullWidget();
    if (!full || !WidgetCamera::currentTouch) return std::nullopt;
    const Ray ray = WidgetCamera::CurrentRay();
    const Transform& transform = full->GetTransform();
    const Vector3 origin = transform.InverseTransformPoint(ray.origin);
    const Vector3 direction = transform.InverseTransformVector(ray.direction);
    if (std::abs(direction.z) < 1e-9f) return std::nullopt;
    // Where the ray crosses the widget's plane z = 0: an origin z of -10 and direction z of 2 give
    // the origin plus 5 directions.
    const Vector3 point = origin - direction * (origin.z / direction.z);
    const auto corners = full->LocalCorners();  // bottom-left, top-left, top-right, bottom-right
    const float low = IsHorizontal() ? corners[0].x : corners[0].y;
    const float high = IsHorizontal() ? corners[2].x : corners[2].y;
    if (high <= low) return std::nullopt;
    // With edges at -100 and 100, a point at 50 gives 0.75; points past an edge fall outside 0 to
    // 1 until SetValue clamps them.
    const float value = ((IsHorizontal() ? point.x : point.y) - low) / (high - low);
    return IsInverted() ? 1 - value : value;
}

void WidgetSlider::OnPress(bool pressed) {
    if (pressed) {
        if (const auto value = ValueUnderPointer()) SetValue(*value);
    } else {
        onDragFinished();
    }
}

void WidgetSlider::OnDrag(Vector2) {
    if (const auto value = ValueUnderPointer()) SetValue(*value);
}

void WidgetSlider::OnKey(KeyCode key) {
    // One whole step when the value snaps, since a smaller move could round back to where it was.
    const float step = numberOfSteps > 1 ? 1.0f / (numberOfSteps - 1) : 0.125f;
    const bool horizontal = IsHorizontal();
    const float sign = IsInverted() ? -1.0f : 1.0f;
    if ((horizontal && key == KeyCode::Left) || (!horizontal && key == KeyCode::Down)) {
        SetValue(GetValue() - step * sign);
    } else if ((horizontal && key == KeyCode::Right) || (!horizontal && key == KeyCode::Up)) {
        SetValue(GetValue() + step * sign);
    }
}

}  // namespace qel
