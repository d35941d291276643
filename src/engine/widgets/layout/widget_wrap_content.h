#pragma once

#include "engine/base/delegate.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

#include <map>
#include <vector>

namespace qel {

class WidgetPanel;
class WidgetScrollView;

/// A recycling list of items of equal size below a scroll view: the few children of its object stand for
/// any number of rows, and as one leaves the view on one side it moves to the other, and
/// `onInitializeItem` fills it for its new place. A vertical list counts its rows downwards from 0 as
/// 0, -1, -2...; a horizontal one as 0, 1, 2... from the left.
class WidgetWrapContent : public Component {
public:
    int32_t itemSize = 100;
    bool cullContent = true;  ///< Deactivates the items that lie out of view.
    int32_t minIndex = 0;     ///< With `maxIndex`, the real indices that may be shown; equal means no limit.
    int32_t maxIndex = 0;
    bool hideInactive = false;                                  ///< Only active children take part.
    Delegate<SceneObject*, int32_t, int32_t> onInitializeItem;  ///< The item, its place, its real index.

    Ref<Transform> mTrans;
    Ref<WidgetPanel> mPanel;
    Ref<WidgetScrollView> mScroll;
    bool mHorizontal = false;
    bool mFirstTime = true;
    std::vector<Ref<Transform>> mChildren;
    std::map<int32_t, Ref<Transform>> indexDict;  ///< By row: the last item found in it by a pass.
    bool startDo = false;  ///< Lays out and wraps at its start, and not only when asked.

    /// Finds its panel and the panel's scroll view; false without a scroll view that moves along one axis.
    bool CacheScrollView();

    virtual void OnMove(WidgetPanel* panel);
    /// Takes the children, ordered by their place along the list (or by name), and lays them out anew.
    virtual void SortBasedOnScrollMovement();
    virtual void SortAlphabetically();
    virtual void ResetChildPositions();
    /// One pass: moves the items that left the view to its other side.
    virtual void WrapContent();
    virtual void UpdateItem(Transform* item, int32_t index);

    /// Asks for every item to be filled again, where it stands.
    void UpdateCurrentItems();

protected:
    void Start() override;
    void OnDestroy() override;

    /// The children that take part, in hierarchy order.
    std::vector<Ref<Transform>> TakeChildren() const;
    /// The panel's corners (bottom-left, top-left, top-right, bottom-right) in this object's space.
    std::array<Vector3, 4> PanelCornersHere() const;
};

/// The nearest whole number, a half going to the even one.
int32_t RoundToEven(float value);

}  // namespace qel
