#include "framework/ui/lists/lists_classes.h"

#include "engine/reflect/classes.h"
#include "engine/widgets/controls/widget_slider.h"
#include "engine/widgets/events/widget_event.h"
#include "engine/widgets/widget_panel.h"
#include "framework/ui/lists/flexible_wrap_content.h"
#include "framework/ui/lists/multi_row_wrap_content.h"
#include "framework/ui/lists/my_scroll_view.h"
#include "framework/ui/lists/ui_event_utils.h"

namespace qel {
namespace {

void DeclareLists(Classes& classes) {
    using F = FlexibleWrapContent;
    classes.Add<F, Component>("FlexibleWrapContent")
        .Field<&F::itemSize>("itemSize")
        .Field<&F::cullContent>("cullContent")
        .Field<&F::minIndex>("minIndex")
        .Field<&F::maxIndex>("maxIndex")
        .Field<&F::hideInactive>("hideInactive")
        .Field<&F::onInitializeItem>("onInitializeItem")
        .Field<&F::onScroll>("onScroll")
        .Method<&F::SortBasedOnScrollMovement>("SortBasedOnScrollMovement", Arg("update", true))
        .Method<&F::SortAlphabetically>("SortAlphabetically", Arg("update", true))
        .Method<&F::WrapContent>("WrapContent");

    using M = MultiRowWrapContent;
    classes.Add<M, WidgetWrapContent>("MultiRowWrapContent")
        .Field<&M::rowNum>("rowNum")
        .Field<&M::rowWidth>("rowWidth");

    classes.Add<MyScrollView, WidgetScrollView>("MyScrollView")
        .Stored<&MyScrollView::minXY_>("minXY_")
        .Stored<&MyScrollView::maxXY_>("maxXY_");
}

void DeclareHelpers(Classes& classes) {
    using namespace QelUtils;
    classes.Static("QelUtils")
        .Property<&FilterButtonBD, &FilterButtonBD>("FilterButtonBD")
        .Function<&AddEventDelegate>("AddEventDelegate", "list", "callback", Arg("oneShot", false))
        .Function<&AddUISliderDragFinish>("AddUISliderDragFinish", "slider", "callback")
        .Function<&IsFingerOverUI>("IsFingerOverUI")
        .Function<&IsMouseOverUI>("IsMouseOverUI")
        .Function<&BigDataRecord>("BigDataRecord", "object", "type", "actType", "other")
        .Function<&GetUICameraLateUpdateFrameCount>("GetUICameraLateUpdateFrameCount")
        .Function<&SetUICameraTouchDragThreshold>("SetUICameraTouchDragThreshold", "pixels")
        .Function<&SetUICameraMouseDragThreshold>("SetUICameraMouseDragThreshold", "pixels");
}

}  // namespace

void DeclareUiListClasses(Classes& classes) {
    DeclareLists(classes);
    DeclareHelpers(classes);
}

}  // namespace qel
