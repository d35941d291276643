#pragma once

#include "engine/base/delegate.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

#include <vector>

namespace qel {

class WidgetPanel;
class WidgetScrollView;

/// A vertical recycling list whose items may differ in height. Each item remembers the data index it shows
/// (its real index): after a sort the items show -1, -2, -3... from the top, and an item that leaves the
/// view wraps to the other end of the stack, takes the next index there and is filled again by
/// `onInitializeItem`. The stack stays packed whatever the heights, since a wrap moves an item by the
/// stack's whole height.
class FlexibleWrapContent : public Component {
public:
    int32_t itemSize = 100;   ///< The spacing of the first layout only.
    bool cullContent = true;  ///< Kept for scripts; it has no effect.
    int32_t minIndex = 0;     ///< With `maxIndex`, the real indices allowed; equal means no limit.
    int32_t maxIndex = 0;
    bool hideInactive = false;
    Delegate<SceneObject*, int32_t, int32_t> onInitializeItem;  ///< The item, its place, its real index.
    Delegate<> onScroll;                                        ///< After every scroll step's pass.

    Ref<Transform> mTrans;
    Ref<WidgetPanel> mPanel;
    Ref<WidgetScrollView> mScroll;
    bool mHorizontal = false, mFirstTime = true;  ///< Kept for scripts; no effect.
    std::vector<Ref<Transform>> mChildren;
    std::vector<int32_t> realIndexList;  ///< Beside mChildren: the real index each shows.
    std::vector<int32_t> sortedIndex;    ///< Places in mChildren, highest real index (the top) first.
    bool mLateWrap = false;
    Vector2 mClipOffset{};

    /// The real index that stands for "the item's own".
    static constexpr int32_t OwnIndex = 99999999;

    virtual void OnMove(WidgetPanel* panel);
    virtual void SortBasedOnScrollMovement(bool update = true);
    virtual void SortAlphabetically(bool update = true);
    virtual void ResetRealIndexList();
    virtual void ResetChildPositions(bool update = true);
    virtual void WrapContent();
    virtual void UpdateItem(Transform* item, int32_t index, int32_t realIndex = OwnIndex);

    /// Finds the panel and its scroll view; true when a scroll view exists that does not move only
    /// horizontally.
    bool CacheScrollView();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void TakeChildren(bool byName, bool update);
    /// One pass; false when every item wrapped, so that another must follow.
    bool WrapOnce();
};

}  // namespace qel
