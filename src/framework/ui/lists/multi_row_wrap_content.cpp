/*
 * Lays out the children of a scrolling list in rows of rowNum and reuses them: a child that
 * scrolls out at one end is moved by whole list lengths to the other end and filled again.
 * SortBasedOnScrollMovement collects the children into mChildren and has them placed; WrapContent
 * then does the moving and culling. UpdateItem works out the data index from a child's position,
 * so a child must be placed before it is filled.
 */
#include "framework/ui/lists/multi_row_wrap_content.h"

#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/layout/widget_scroll_view.h"
#include "engine/widgets/widget_panel.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace qel {

// With 11 children and a rowNum of 3, rows is 3, so the first 9 may be used and the last 2 are
// switched off. mChildren is emptied before rowNum is checked, so a rowNum of 0 or less leaves
// nothing to place.
void MultiRowWrapContent::SortBasedOnScrollMovement() {
    if (!CacheScrollView()) return;
    mChildren.clear();
    if (rowNum <= 0) return;
    const int32_t rows = GetTransform().ChildCount() / rowNum;
    int32_t position = 0;
    for (Transform* child = GetTransform().FirstChild(); child; child = child->NextSibling(), ++position) {
        if (position >= rows * rowNum) {
            child->GetSceneObject().SetActive(false);  // The incomplete last row stays hidden.
        } else if (!hideInactive || child->GetSceneObject().IsActiveInHierarchy()) {
            mChildren.emplace_back(child);
        }
    }
    ResetChildPositions();
}

void MultiRowWrapContent::ResetChildPositions() {
    if (rowNum <= 0) return;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        Transform* child = mChildren[i];
        if (!child) continue;
        const int32_t line = int32_t(i) / rowNum, slot = int32_t(i) % rowNum;
        child->SetLocalPosition(mHorizontal ? Vector3{float(line * itemSize), -float(slot * rowWidth), 0}
                                            : Vector3{float(slot * rowWidth), -float(line * itemSize), 0});
        UpdateItem(child, int32_t(i));
    }
}

void MultiRowWrapContent::UpdateItem(Transform* item, int32_t index) {
    if (!onInitializeItem || !item) return;
    const Vector3 at = item->LocalPosition();
    // The line runs along the list, the slot across it; a spacing of 0 puts everything in line or slot 0.
    const float lineAt = mHorizontal ? at.x : at.y, slotAt = mHorizontal ? at.y : at.x;
    const int32_t line = itemSize != 0 ? std::abs(RoundToEven(lineAt / float(itemSize))) : 0;
    const int32_t slot = rowWidth != 0 ? std::abs(RoundToEven(slotAt / float(rowWidth))) : 0;
    onInitializeItem(&item->GetSceneObject(), index, slot + line * rowNum);
}

void MultiRowWrapContent::WrapContent() {
    if (!mPanel || !mScroll || rowNum <= 0 || itemSize <= 0) return;
    const int axis = mHorizontal ? 0 : 1;
    const int32_t childCount = int32_t(mChildren.size());
    const int32_t rows = childCount / rowNum;
    const float extents = float(itemSize) * float(rows) * 0.5f, span = extents * 2;

    const auto corners = PanelCornersHere();
    // Vertical: bottom and top; horizontal: left and right.
    const float low0 = mHorizontal ? corners[0].x : corners[0].y;
    const float high0 = mHorizontal ? corners[2].x : corners[2].y;
    const float centre = low0 + (high0 - low0) * 0.5f;
    // Keys are positions divided by itemSize, so they are negative down a vertical list. Limits of
    // -29 and 0 with a rowNum of 3 become rows -9 to 0, as the division rounds towards zero.
    const int32_t minRow = minIndex / rowNum, maxRow = maxIndex / rowNum;
    indexDict.clear();

    const float low = low0 - float(itemSize), high = high0 + float(itemSize);
    const int32_t visibleRows = std::min(int32_t(high - low) / itemSize, rows);
    const float clipOffset = mHorizontal ? mPanel->GetClipOffset().x : mPanel->GetClipOffset().y;
    const float ownOffset = GetTransform().LocalPosition()[axis];

    bool allMoved = true;
    int32_t hiddenRows = 0;
    std::optional<int32_t> lastHiddenKey;
    for (int32_t i = 0; i < childCount; ++i) {
        Transform* child = mChildren[size_t(i)];
        if (!child) continue;
        Vector3 at = child->LocalPosition();
        float distance = at[axis] - centre;
        int32_t key = 0;
        if (span > 0 && (distance < -extents || distance > extents)) {
            // With 4 rows of 100, extents is 200 and span 400. A child 250 below the centre has
            // passed the edge by 50, which rounds up to one span, so it ends 150 above the centre.
            const float moved = distance < -extents
                                    ? at[axis] + span * std::ceil(-(extents + distance) / span)
                                    : at[axis] - span * std::ceil((distance - extents) / span);
            key = RoundToEven(moved / float(itemSize));
            // Equal limits mean an endless list. Otherwise a child whose new row falls outside the
            // limits stays where it is.
            if (minIndex == maxIndex || (minRow <= key && key <= maxRow)) {
                at[axis] = moved;
                child->SetLocalPosition(at);
                distance = at[axis] - centre;
                UpdateItem(child, i);
            } else {
                allMoved = false;
            }
        } else {
            allMoved = false;
            key = RoundToEven(at[axis] / float(itemSize));
            if (mFirstTime) UpdateItem(child, i);
        }

        if (!cullContent) continue;
        indexDict[key] = child;
        // A pressed child keeps its active state, so culling cannot switch it off during the
        // press.
        if (WidgetCamera::IsPressed(&child->GetSceneObject())) continue;
        const float shown = distance + clipOffset - ownOffset;
        SceneObject& object = child->GetSceneObject();
        if (low < shown && shown < high) {
            object.SetActive(true);
        } else if (mHorizontal ? visibleRows >= childCount : visibleRows >= rows) {
            object.SetActive(true);
        } else {
            object.SetActive(false);
            // Items of one row share a key and follow each other in mChildren, so three hidden
            // neighbours count as one row.
            if (lastHiddenKey != key) ++hiddenRows;
            lastHiddenKey = key;
        }
    }

    if (minRow < maxRow && hiddenRows >= visibleRows && cullContent) {
        for (const auto& [key, child] : indexDict) {
            if (child && (key >= maxRow || key <= minRow)) child->GetSceneObject().SetActive(true);
        }
    }
    // A single child left in place by this pass is enough to keep the scroll view restricted to
    // its panel.
    mScroll->restrictWithinPanel = !allMoved;
    mScroll->InvalidateBounds();
}

}  // namespace qel
