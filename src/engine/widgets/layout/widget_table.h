#pragma once

#include "engine/base/delegate.h"
#include "engine/widgets/widget_enums.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

#include <vector>

namespace qel {

/// Lays its children out in rows and columns sized by what they show: each column as wide as its widest
/// child, each row as tall as its tallest.
class WidgetTable : public Component {
public:
    enum class Direction { Down = 0, Up = 1 };
    enum class Sorting { None = 0, Alphabetic = 1, Horizontal = 2, Vertical = 3 };

    int32_t columns = 0;  ///< 0 puts every child in one row.
    Direction direction = Direction::Down;
    Sorting sorting = Sorting::None;
    WidgetPivot cellAlignment = WidgetPivot::TopLeft;  ///< Where a child sits within its cell.
    bool hideInactive = true;
    Vector2 padding{};  ///< Around each cell, on each side.
    bool repositionNow = false;
    Delegate<> onReposition;

    std::vector<Transform*> GetChildList();
    void Reposition();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace qel
