#pragma once

#include "engine/widgets/widget.h"

namespace qel {

/// A widget that draws nothing: a rectangle that groups, sizes and anchors what lies below it.
class WidgetContainer final : public Widget {
public:
    WidgetContainer() { fillGeometry = false; }
};

}  // namespace qel
