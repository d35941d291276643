#include "framework/ui/lists/my_scroll_view.h"

#include "engine/widgets/widget_panel.h"

#include <algorithm>

namespace qel {

void MyScrollView::MoveRelative(Vector3 relative) {
    Transform& transform = GetTransform();
    const Vector3 before = transform.LocalPosition();
    // A pair in the wrong order still gives a position, the higher bound winning.
    const auto clamp = [](float value, float low, float high) {
        return std::min(std::max(value, low), high);
    };
    const Vector3 after{clamp(before.x + relative.x, minXY_.x, maxXY_.x),
                        clamp(before.y + relative.y, minXY_.y, maxXY_.y), 0};
    transform.SetLocalPosition(after);
    if (WidgetPanel* panel = Panel())
        panel->SetClipOffset({0 - after.x, 0 - after.y});  // 0 - 0 is 0, where -0 would show as "-0".
    UpdateScrollbars(false);
}

}  // namespace qel
