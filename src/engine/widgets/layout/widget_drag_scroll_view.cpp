/*
 * Passes pointer events on to a scroll view's Press, Drag and Scroll, and drops them when Find
 * yields none.
 */
#include "engine/widgets/layout/widget_drag_scroll_view.h"

#include "engine/widgets/layout/widget_scroll_view.h"

namespace qel {

WidgetScrollView* WidgetDragScrollView::Find() {
    if (!scrollView) {
        // The climb starts at the parent and stores its hit in scrollView, so later events skip
        // the search.
        for (Transform* at = GetTransform().Parent(); at && !scrollView; at = at->Parent()) {
            scrollView = at->GetSceneObject().GetComponent<WidgetScrollView>();
        }
    }
    return scrollView;
}

void WidgetDragScrollView::OnPress(bool pressed) {
    if (WidgetScrollView* view = Find()) view->Press(pressed);
}

void WidgetDragScrollView::OnDrag(Vector2) {
    if (WidgetScrollView* view = Find()) view->Drag();
}

void WidgetDragScrollView::OnScroll(float delta) {
    if (WidgetScrollView* view = Find()) view->Scroll(delta);
}

}  // namespace qel
