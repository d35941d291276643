#pragma once

#include "engine/widgets/layout/widget_scroll_view.h"

namespace qel {

/// A scroll view whose content's local position stays within [minXY_, maxXY_].
class MyScrollView : public WidgetScrollView {
public:
    Vector2 minXY_{}, maxXY_{};

    void MoveRelative(Vector3 relative) override;
};

}  // namespace qel
