/*
 * Places children in equal cells by writing their local positions. Start and a set repositionNow
 * both lead to Reposition, which takes the filtered and sorted list from GetChildList, then either
 * snaps or fills cells in order, and ends with onReposition. The comparison functions are static
 * because other lists sort with them too.
 */
#include "engine/widgets/layout/widget_grid.h"

#include <algorithm>
#include <cmath>

namespace qel {

bool WidgetGrid::SortByName(const Transform* a, const Transform* b) {
    return a->GetSceneObject().Name() < b->GetSceneObject().Name();
}

bool WidgetGrid::SortHorizontal(const Transform* a, const Transform* b) {
    return a->LocalPosition().x < b->LocalPosition().x;
}

bool WidgetGrid::SortVertical(const Transform* a, const Transform* b) {
    // Local y grows upwards, so the greater y comes first.
    return a->LocalPosition().y > b->LocalPosition().y;
}

std::vector<Transform*> WidgetGrid::GetChildList() {
    std::vector<Transform*> children;
    for (Transform* child = GetTransform().FirstChild(); child; child = child->NextSibling()) {
        if (!hideInactive || child->GetSceneObject().IsActiveInHierarchy()) children.push_back(child);
    }
    // Stable sorts keep sibling order among equal names or positions. The positional sorts read
    // where the children are now, which after a layout is where that layout put them.
    switch (sorting) {
    case Sorting::Alphabetic: std::stable_sort(children.begin(), children.end(), SortByName); break;
    case Sorting::Horizontal: std::stable_sort(children.begin(), children.end(), SortHorizontal); break;
    case Sorting::Vertical: std::stable_sort(children.begin(), children.end(), SortVertical); break;
    case Sorting::None: break;
    }
    return children;
}

void WidgetGrid::Start() {
    Reposition();
}

void WidgetGrid::Update() {
    if (!repositionNow) return;
    // Cleared before the layout, so a handler of onReposition that sets it again gets another pass
    // in the next update.
    repositionNow = false;
    Reposition();
}

void WidgetGrid::Reposition() {
    const std::vector<Transform*> children = GetChildList();
    if (arrangement == Arrangement::CellSnap) {
        // Each child snaps to the nearest cell, wherever it was put.
        for (Transform* child : children) {
            Vector3 at = child->LocalPosition();
            // With a width of 200, x = 290 goes to 200 and x = 310 to 400. A size of 0 leaves that
            // axis alone, which also avoids dividing by it.
            if (cellWidth > 0) at.x = std::round(at.x / cellWidth) * cellWidth;
            if (cellHeight > 0) at.y = std::round(at.y / cellHeight) * cellHeight;
            child->SetLocalPosition(at);
        }
        onReposition();
        return;
    }

    const int32_t count = static_cast<int32_t>(children.size());
    const int32_t perLine = maxPerLine > 0 ? maxPerLine : std::max(count, 1);
    const bool horizontal = arrangement == Arrangement::Horizontal;
    int32_t columns = 1, rows = 1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t along = i % perLine, line = i / perLine;
        const int32_t column = horizontal ? along : line, row = horizontal ? line : along;
        columns = std::max(columns, column + 1), rows = std::max(rows, row + 1);
        const float z = children[i]->LocalPosition().z;
        children[i]->SetLocalPosition({column * cellWidth, -row * cellHeight, z});
    }

    // The grid's corner named by the pivot goes to its origin.
    if (pivot != WidgetPivot::TopLeft) {
        const int index = static_cast<int>(pivot);
        // The pivot counts row by row, three to a row. Index 4 gives px = py = 0.5, so 3 columns
        // and 2 rows of 200 shift by (-200, 100): x runs from -200 to 200 and y from 100 to -100,
        // centred on the origin.
        const float px = (index % 3) * 0.5f, py = 1.0f - (index / 3) * 0.5f;
        const Vector3 shift{-px * (columns - 1) * cellWidth, (1 - py) * (rows - 1) * cellHeight, 0};
        for (Transform* child : children) child->SetLocalPosition(child->LocalPosition() + shift);
    }
    onReposition();
}

}  // namespace qel
