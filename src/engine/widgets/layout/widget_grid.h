#pragma once

#include "engine/base/delegate.h"
#include "engine/widgets/widget_enums.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

#include <vector>

namespace qel {

/// Lays its children out in cells of equal size, line by line, at its start and whenever asked.
class WidgetGrid : public Component {
public:
    enum class Arrangement { Horizontal = 0, Vertical = 1, CellSnap = 2 };
    enum class Sorting { None = 0, Alphabetic = 1, Horizontal = 2, Vertical = 3 };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    WidgetPivot pivot = WidgetPivot::TopLeft;  ///< Which corner of the whole grid sits at its origin.
    int32_t maxPerLine = 0;                    ///< Cells in a line before the next begins; 0 is one line.
    float cellWidth = 200, cellHeight = 200;
    bool hideInactive = false;   ///< Inactive children take no cell.
    bool repositionNow = false;  ///< Set it to lay out in the next update.
    Delegate<> onReposition;

    /// The children that take part, in the order of the layout.
    std::vector<Transform*> GetChildList();

    void Reposition();

    /// The orderings of children that lists share: by name, left to right, top to bottom.
    static bool SortByName(const Transform* a, const Transform* b);
    static bool SortHorizontal(const Transform* a, const Transform* b);
    static bool SortVertical(const Transform* a, const Transform* b);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace qel
