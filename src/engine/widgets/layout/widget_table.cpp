/*
 * Arranges children of differing sizes in aligned rows and columns. Reposition works in two
 * passes, because a column's width and a row's height are known only after all the children have
 * been measured; the second pass then places each box within its cell. Start runs it once, and
 * repositionNow asks for it again in the next update. Sorting borrows WidgetGrid's comparisons.
 */
#include "engine/widgets/layout/widget_table.h"

#include "engine/widgets/layout/widget_bounds.h"
#include "engine/widgets/layout/widget_grid.h"

#include <algorithm>

namespace qel {

std::vector<Transform*> WidgetTable::GetChildList() {
    std::vector<Transform*> children;
    for (Transform* child = GetTransform().FirstChild(); child; child = child->NextSibling()) {
        if (!hideInactive || child->GetSceneObject().IsActiveInHierarchy()) children.push_back(child);
    }
    switch (sorting) {
    case Sorting::Alphabetic:
        std::stable_sort(children.begin(), children.end(), WidgetGrid::SortByName);
        break;
    case Sorting::Horizontal:
        std::stable_sort(children.begin(), children.end(), WidgetGrid::SortHorizontal);
        break;
    case Sorting::Vertical:
        std::stable_sort(children.begin(), children.end(), WidgetGrid::SortVertical);
        break;
    case Sorting::None: break;
    }
    return children;
}

void WidgetTable::Start() {
    Reposition();
}

void WidgetTable::Update() {
    if (!repositionNow) return;
    // Reset first, so a request made from onReposition survives until the next update.
    repositionNow = false;
    Reposition();
}

void WidgetTable::Reposition() {
    const std::vector<Transform*> children = GetChildList();
    const size_t count = children.size();
    const size_t perRow = columns > 0 ? size_t(columns) : std::max<size_t>(count, 1);

    // Each child's box, in its own space, so that moving it does not change it.
    std::vector<WidgetBox> boxes(count);
    // The row count is rounded up: 7 children at 3 to a row give (7 + 2) / 3 = 3 rows. No children
    // give no rows, and the placing loop is skipped.
    std::vector<float> widths(perRow, 0), heights((count + perRow - 1) / perRow, 0);
    for (size_t i = 0; i < count; ++i) {
        boxes[i] = RelativeWidgetBounds(*children[i], *children[i]);
        widths[i % perRow] = std::max(widths[i % perRow], boxes[i].Size().x);
        heights[i / perRow] = std::max(heights[i / perRow], boxes[i].Size().y);
    }

    const int index = static_cast<int>(cellAlignment);
    // The alignment counts row by row, three to a row: ax runs from 0 at the left to 1 at the
    // right, ay from 1 at the top to 0 at the bottom.
    const float ax = (index % 3) * 0.5f, ay = 1.0f - (index / 3) * 0.5f;
    const float sign = direction == Direction::Down ? -1.0f : 1.0f;
    float y = 0;
    for (size_t row = 0; row < heights.size(); ++row) {
        float x = 0;
        const float cellHeight = heights[row] + padding.y * 2;
        // The second test ends a last row that is not full.
        for (size_t column = 0; column < perRow && row * perRow + column < count; ++column) {
            const size_t i = row * perRow + column;
            const float cellWidth = widths[column] + padding.x * 2;
            const WidgetBox& box = boxes[i];
            // The child's box goes to its place in the cell: its left edge (and so on) along the alignment.
            const float left = x + padding.x + (widths[column] - box.Size().x) * ax;
            // Going down, y is the row's top edge; going up, it is the bottom edge, hence the
            // added cellHeight. Without padding, a child 40 tall, centred in a first row of 100
            // going down, has its top at -60 * 0.5 = -30.
            const float top = direction == Direction::Down
                                  ? y - padding.y - (heights[row] - box.Size().y) * (1 - ay)
                                  : y + cellHeight - padding.y - (heights[row] - box.Size().y) * (1 - ay);
            const float z = children[i]->LocalPosition().z;
            // A child's origin need not be a corner of its box, so the box's own offset is taken
            // out: a left of 10 with a box.min.x of -50 puts the origin at 60.
            children[i]->SetLocalPosition({left - box.min.x, top - box.max.y, z});
            x += cellWidth;
        }
        y += sign * cellHeight;
    }
    onReposition();
}

}  // namespace qel
