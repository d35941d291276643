#include "framework/ui/lists/flexible_wrap_content.h"

#include "engine/widgets/layout/widget_grid.h"
#include "engine/widgets/layout/widget_scroll_view.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_panel.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qel {
namespace {

/// An item's height and the height of its pivot (0 bottom, 1 top). An item without a widget is a line of
/// height 0.
void Measure(const Transform& item, float& height, float& pivot) {
    const Widget* widget = item.GetSceneObject().GetComponent<Widget>();
    height = widget ? float(widget->GetHeight()) : 0;
    pivot = widget ? widget->PivotOffset().y : 0.5f;
}

/// The height of the whole stack of items.
float StackHeight(const std::vector<Ref<Transform>>& items) {
    float stack = 0;
    for (const Ref<Transform>& item : items) {
        float height = 0, pivot = 0;
        if (item) Measure(*item, height, pivot);
        stack += height;
    }
    return stack;
}

}  // namespace

bool FlexibleWrapContent::CacheScrollView() {
    mTrans = &GetTransform();
    mPanel = WidgetPanel::Find(GetTransform());
    mScroll = mPanel ? mPanel->GetSceneObject().GetComponent<WidgetScrollView>() : nullptr;
    return mScroll && mScroll->movement != WidgetScrollView::Movement::Horizontal;
}

void FlexibleWrapContent::Start() {
    CacheScrollView();
    if (mPanel) mClipOffset = mPanel->GetClipOffset();
    if (mScroll && mPanel) {
        mPanel->onClipMove = [self = Ref<FlexibleWrapContent>(this)](WidgetPanel* panel) {
            if (FlexibleWrapContent* me = self) me->OnMove(panel);
        };
    }
}

void FlexibleWrapContent::OnDestroy() {
    onInitializeItem = nullptr;
    onScroll = nullptr;
}

void FlexibleWrapContent::OnMove(WidgetPanel*) {
    WrapContent();
    onScroll();
}

void FlexibleWrapContent::TakeChildren(bool byName, bool update) {
    if (!CacheScrollView()) return;
    mChildren.clear();
    for (Transform* child = GetTransform().FirstChild(); child; child = child->NextSibling()) {
        if (!hideInactive || child->GetSceneObject().IsActiveInHierarchy()) mChildren.emplace_back(child);
    }
    std::stable_sort(mChildren.begin(), mChildren.end(),
                     [byName](const Ref<Transform>& a, const Ref<Transform>& b) {
                         return byName ? WidgetGrid::SortByName(a, b) : WidgetGrid::SortVertical(a, b);
                     });
    ResetRealIndexList();
    ResetChildPositions(update);
}

void FlexibleWrapContent::SortBasedOnScrollMovement(bool update) {
    TakeChildren(false, update);
}
void FlexibleWrapContent::SortAlphabetically(bool update) {
    TakeChildren(true, update);
}

void FlexibleWrapContent::ResetRealIndexList() {
    const size_t count = mChildren.size();
    realIndexList.resize(count);
    sortedIndex.resize(count);
    for (size_t i = 0; i < count; ++i) {
        realIndexList[i] = -int32_t(i + 1);
        sortedIndex[i] = int32_t(i);
    }
}

void FlexibleWrapContent::ResetChildPositions(bool update) {
    for (size_t i = 0; i < mChildren.size(); ++i) {
        Transform* child = mChildren[i];
        if (!child) continue;
        child->SetLocalPosition({0, -float(itemSize) * float(i), 0});
        if (update) UpdateItem(child, int32_t(i), realIndexList[i]);
    }
}

void FlexibleWrapContent::UpdateItem(Transform* item, int32_t index, int32_t realIndex) {
    if (!onInitializeItem || !item) return;
    if (realIndex == OwnIndex) {
        if (index < 0 || size_t(index) >= realIndexList.size()) return;
        realIndex = realIndexList[index];
    }
    onInitializeItem(&item->GetSceneObject(), index, realIndex);
}

void FlexibleWrapContent::WrapContent() {
    if (mChildren.empty() || !mPanel || realIndexList.size() != mChildren.size()) return;
    // A jump of many stack heights takes that many passes; more could never end (a stack of height 0 would
    // wrap for ever), so the passes are bounded by the distance moved.
    const float stack = StackHeight(mChildren);
    const float moved = std::abs(mClipOffset.y - mPanel->GetClipOffset().y);
    const float bound = stack > 0 ? std::min(moved / stack + 2, 1e6f) : 1;
    for (float pass = 0; pass < bound; ++pass) {
        if (WrapOnce()) return;
    }
    // Gave up short of the distance: take the offset as reached, and hold the content in.
    mClipOffset = mPanel->GetClipOffset();
    if (mScroll) mScroll->restrictWithinPanel = true;
    mLateWrap = false;
}

bool FlexibleWrapContent::WrapOnce() {
    const size_t count = mChildren.size();
    const float stack = StackHeight(mChildren), half = stack / 2;

    const auto world = mPanel->WorldCorners();
    const Vector3 bottom = GetTransform().InverseTransformPoint(world[0]);
    const Vector3 top = GetTransform().InverseTransformPoint(world[2]);
    const float centre = bottom.y + (top.y - bottom.y) * 0.5f;
    const float view = top.y - bottom.y;

    const bool up = mClipOffset.y - mPanel->GetClipOffset().y >= 0;
    const auto walked = [&](size_t step) { return up ? step : count - 1 - step; };
    const auto itemAt = [&](size_t step) -> Transform* {
        return mChildren[size_t(sortedIndex[walked(step)])];
    };

    Transform* far = itemAt(count - 1);
    bool restrict = far && far->GetSceneObject().IsActiveInHierarchy();
    bool anyWrapped = false;
    size_t step = 0;
    for (; step < count; ++step) {
        const size_t place = walked(step);
        const size_t child = size_t(sortedIndex[place]);
        Transform* item = mChildren[child];
        if (!item) break;
        float height = 0, pivot = 0;
        Measure(*item, height, pivot);
        Vector3 at = item->LocalPosition();
        const float distance = at.y - centre;
        const bool wraps =
            up ? distance >= std::max(view * 0.5f + pivot * height, half - (1 - pivot) * height)
               : distance <= std::min(-view * 0.5f - (1 - pivot) * height, pivot * height - half);
        if (!wraps) {
            if (step == 0 && (realIndexList[child] == minIndex || realIndexList[child] == maxIndex)) {
                restrict = false;
            }
            break;
        }
        const auto [lowest, highest] = std::minmax_element(realIndexList.begin(), realIndexList.end());
        // At the ends of the integers the list ends too.
        if (up ? *lowest == INT32_MIN : *highest == INT32_MAX) {
            restrict = false;
            break;
        }
        const int32_t realIndex = up ? *lowest - 1 : *highest + 1;
        if (minIndex != maxIndex && (realIndex < minIndex || realIndex > maxIndex)) {
            restrict = false;
            break;
        }
        at.y += up ? -stack : stack;
        item->SetLocalPosition(at);
        realIndexList[child] = realIndex;
        anyWrapped = true;
        UpdateItem(item, int32_t(place), realIndex);
    }

    if (anyWrapped) {
        std::stable_sort(sortedIndex.begin(), sortedIndex.end(),
                         [&](int32_t a, int32_t b) { return realIndexList[a] > realIndexList[b]; });
    }
    if (mScroll) mScroll->InvalidateBounds();
    if (step == count) {
        mLateWrap = true;
        return false;
    }
    mClipOffset = mPanel->GetClipOffset();
    if (mScroll) mScroll->restrictWithinPanel = mLateWrap || !restrict;
    mLateWrap = false;
    return true;
}

}  // namespace qel
