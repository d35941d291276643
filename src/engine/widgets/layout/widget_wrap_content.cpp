/*
 * Makes a few children serve as a long or endless list by moving those that fall too far behind
 * the view to its other end. A sort caches the panel and scroll view, fills mChildren and sets the
 * items in a line; after that the panel's onClipMove leads to WrapContent. onInitializeItem is
 * told which list position a child now stands for, so it can fill in the content. Until a sort has
 * filled mChildren, WrapContent does nothing.
 */
#include "engine/widgets/layout/widget_wrap_content.h"

#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/layout/widget_grid.h"
#include "engine/widgets/layout/widget_scroll_view.h"
#include "engine/widgets/widget_panel.h"

#include <algorithm>
#include <cmath>

namespace qel {

int32_t RoundToEven(float value) {
    // Converting a float that is not finite or does not fit an int32_t is undefined, hence the
    // test and the clamp. In the default rounding mode halves go to the even neighbour: 2.5 gives
    // 2 and 3.5 gives 4.
    if (!std::isfinite(value)) return 0;
    return static_cast<int32_t>(std::nearbyint(std::clamp(value, -2e9f, 2e9f)));
}

bool WidgetWrapContent::CacheScrollView() {
    mTrans = &GetTransform();
    mPanel = WidgetPanel::Find(GetTransform());
    mScroll = mPanel ? mPanel->GetSceneObject().GetComponent<WidgetScrollView>() : nullptr;
    if (!mScroll) return false;
    if (mScroll->movement == WidgetScrollView::Movement::Horizontal) {
        mHorizontal = true;
    } else if (mScroll->movement == WidgetScrollView::Movement::Vertical) {
        mHorizontal = false;
    } else {
        // Wrapping needs a single axis, so the sorts give up on the other movements, although
        // mPanel and mScroll stay set.
        return false;
    }
    return true;
}

void WidgetWrapContent::Start() {
    if (startDo) {
        SortBasedOnScrollMovement();
        WrapContent();
    } else {
        CacheScrollView();
    }
    if (mScroll && mPanel) {
        // The assignment replaces a handler already set on the panel.
        mPanel->onClipMove = [self = Ref<WidgetWrapContent>(this)](WidgetPanel* panel) {
            if (WidgetWrapContent* me = self) me->OnMove(panel);
        };
    }
    // Reset after the first WrapContent, which uses it to initialise the children that are already
    // in range.
    mFirstTime = false;
}

void WidgetWrapContent::OnDestroy() {
    onInitializeItem = nullptr;
}

void WidgetWrapContent::OnMove(WidgetPanel*) {
    WrapContent();
}

std::vector<Ref<Transform>> WidgetWrapContent::TakeChildren() const {
    std::vector<Ref<Transform>> children;
    for (Transform* child = GetTransform().FirstChild(); child; child = child->NextSibling()) {
        // With hideInactive set, children that culling has switched off are left out when a sort
        // takes the list again.
        if (!hideInactive || child->GetSceneObject().IsActiveInHierarchy()) children.emplace_back(child);
    }
    return children;
}

std::array<Vector3, 4> WidgetWrapContent::PanelCornersHere() const {
    std::array<Vector3, 4> corners{};
    if (!mPanel) return corners;
    const auto world = mPanel->WorldCorners();
    for (size_t i = 0; i < 4; ++i) corners[i] = GetTransform().InverseTransformPoint(world[i]);
    return corners;
}

void WidgetWrapContent::SortBasedOnScrollMovement() {
    if (!CacheScrollView()) return;
    mChildren = TakeChildren();
    std::stable_sort(
        mChildren.begin(), mChildren.end(), [this](const Ref<Transform>& a, const Ref<Transform>& b) {
            return mHorizontal ? WidgetGrid::SortHorizontal(a, b) : WidgetGrid::SortVertical(a, b);
        });
    ResetChildPositions();
}

void WidgetWrapContent::SortAlphabetically() {
    if (!CacheScrollView()) return;
    mChildren = TakeChildren();
    std::stable_sort(
        mChildren.begin(), mChildren.end(),
        [](const Ref<Transform>& a, const Ref<Transform>& b) { return WidgetGrid::SortByName(a, b); });
    ResetChildPositions();
}

void WidgetWrapContent::ResetChildPositions() {
    for (size_t i = 0; i < mChildren.size(); ++i) {
        Transform* child = mChildren[i];
        if (!child) continue;
        const float at = float(i) * itemSize;
        // Vertical lists run downwards, so their real indices are zero and below: with an itemSize
        // of 100 the third child sits at y = -200 and gets a realIndex of -2. minIndex and
        // maxIndex are compared with these signed values.
        child->SetLocalPosition(mHorizontal ? Vector3{at, 0, 0} : Vector3{0, -at, 0});
        UpdateItem(child, int32_t(i));
    }
}

void WidgetWrapContent::UpdateItem(Transform* item, int32_t index) {
    if (!onInitializeItem || !item || itemSize == 0) return;
    const Vector3 at = item->LocalPosition();
    const int32_t realIndex = RoundToEven((mHorizontal ? at.x : at.y) / itemSize);
    onInitializeItem(&item->GetSceneObject(), index, realIndex);
}

void WidgetWrapContent::UpdateCurrentItems() {
    // A copy, so that a handler that sorts again does not change the list under the loop.
    const auto children = mChildren;
    for (size_t i = 0; i < children.size(); ++i) UpdateItem(children[i], int32_t(i));
}

void WidgetWrapContent::WrapContent() {
    if (!mPanel || !mScroll || itemSize <= 0 || mChildren.empty()) return;
    // Five items of 100 give a span of 500 and a reach of 250 to either side of the view's centre.
    // An emptied entry is skipped below but still counts towards the span.
    const float extents = itemSize * float(mChildren.size()) * 0.5f, span = extents * 2;
    const auto corners = PanelCornersHere();
    const int axis = mHorizontal ? 0 : 1;
    const float low = corners[0][axis], high = corners[2][axis];
    const float centre = low + (high - low) * 0.5f;
    bool allWithinRange = true;

    for (size_t i = 0; i < mChildren.size(); ++i) {
        Transform* child = mChildren[i];
        if (!child) continue;
        Vector3 at = child->LocalPosition();
        float distance = at[axis] - centre;
        if (distance < -extents || distance > extents) {
            // Far enough to stand for whole turns of the list, as after a long fling.
            const float turns = std::ceil((std::abs(distance) - extents) / span);
            at[axis] += (distance < 0 ? span : -span) * turns;
            const int32_t realIndex = RoundToEven(at[axis] / itemSize);
            // Equal limits mean no limits. A child whose new index would fall outside them stays
            // where it is.
            if (minIndex == maxIndex || (minIndex <= realIndex && realIndex <= maxIndex)) {
                child->SetLocalPosition(at);
                distance = at[axis] - centre;
                UpdateItem(child, int32_t(i));
            } else {
                allWithinRange = false;
            }
        } else if (mFirstTime) {
            UpdateItem(child, int32_t(i));
        }
        // The corners already follow the view, so the distance from their centre says what shows.
        if (cullContent && !WidgetCamera::IsPressed(&child->GetSceneObject())) {
            child->GetSceneObject().SetActive(std::abs(distance) < (high - low) / 2 + itemSize);
        }
    }
    // While the list can still wrap, the view must not stop at the edges of the few real children.
    // Once a child is refused by the limits, the edge becomes real and the restriction returns.
    mScroll->restrictWithinPanel = !allWithinRange;
    // Children may have moved within the content, so the cached box no longer holds.
    mScroll->InvalidateBounds();
}

}  // namespace qel
