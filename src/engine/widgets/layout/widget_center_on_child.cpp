/*
 * Brings one child of this object to the middle of the enclosing scroll view. Recenter, run at the
 * start and after each drag, picks the nearest active child or the page next to it and passes it
 * to CenterOn, which starts a SpringPanel on the panel's object. _centered remembers the last
 * choice, and _dragStart where the drag began.
 */
#include "engine/widgets/layout/widget_center_on_child.h"

#include "engine/widgets/layout/spring_panel.h"
#include "engine/widgets/layout/widget_scroll_view.h"
#include "engine/widgets/widget_panel.h"

#include <cfloat>

namespace qel {

WidgetScrollView* WidgetCenterOnChild::ScrollView() {
    // Searches upwards from the parent and keeps what it finds, so later calls skip the loop.
    for (Transform* at = GetTransform().Parent(); at && !_scrollView; at = at->Parent()) {
        _scrollView = at->GetSceneObject().GetComponent<WidgetScrollView>();
    }
    return _scrollView;
}

void WidgetCenterOnChild::Start() {
    if (WidgetScrollView* view = ScrollView()) {
        // The handlers stay with the view, so they hold a Ref and test it instead of relying on
        // `this`.
        const Ref<WidgetCenterOnChild> self(this);
        view->onDragStarted += [self] {
            if (WidgetCenterOnChild* me = self; me && me->ScrollView()) {
                me->_dragStart = me->ScrollView()->GetTransform().LocalPosition();
            }
        };
        view->onDragFinished += [self] {
            if (WidgetCenterOnChild* me = self; me && me->IsActiveAndEnabled()) me->Recenter();
        };
    }
    Recenter();
}

void WidgetCenterOnChild::Recenter() {
    WidgetScrollView* view = ScrollView();
    WidgetPanel* panel = view ? view->Panel() : nullptr;
    if (!panel) return;
    // The view's centre in the world, and the nearest active child to it.
    const Vector4 region = panel->FinalClipRegion();
    const Vector3 centre = panel->GetTransform().TransformPoint({region.x, region.y, 0});
    Transform* nearest = nullptr;
    int32_t nearestIndex = -1, index = 0;
    float best = FLT_MAX;
    // Inactive children are skipped but still counted, so that the index agrees with GetChild.
    for (Transform* child = GetTransform().FirstChild(); child; child = child->NextSibling(), ++index) {
        if (!child->GetSceneObject().IsActiveInHierarchy()) continue;
        const float distance = glm::length(child->Position() - centre);
        if (distance < best) best = distance, nearest = child, nearestIndex = index;
    }

    // A long enough drag turns the page even when the nearest child is still the centred one.
    if (nextPageThreshold > 0 && nearest && nearest->GetSceneObject().IsActiveInHierarchy() &&
        &nearest->GetSceneObject() == _centered.Get()) {
        const Vector3 moved = view->GetTransform().LocalPosition() - _dragStart;
        const float along = view->CanMoveHorizontally() ? moved.x : moved.y;
        // With a threshold of 50, a horizontal view moved by -80 steps to the next child and one
        // moved by 80 to the previous.
        if (std::abs(along) > nextPageThreshold) {
            // Content dragged left or up shows the next child.
            const int32_t step = (view->CanMoveHorizontally() ? along < 0 : along > 0) ? 1 : -1;
            const int32_t wanted = nearestIndex + step;
            // At either end there is no further page, and the nearest child is centred again.
            if (wanted >= 0 && wanted < GetTransform().ChildCount())
                nearest = &GetTransform().GetChild(wanted);
        }
    }
    CenterOn(nearest);
}

void WidgetCenterOnChild::CenterOn(Transform* target) {
    WidgetScrollView* view = ScrollView();
    WidgetPanel* panel = view ? view->Panel() : nullptr;
    if (!panel || !target) return;
    const Vector4 region = panel->FinalClipRegion();
    const Transform& panelTransform = panel->GetTransform();
    const Vector3 offset =
        panelTransform.InverseTransformPoint(target->Position()) - Vector3{region.x, region.y, 0};
    // An axis the view cannot move along stays as it is.
    Vector3 move{view->CanMoveHorizontally() ? offset.x : 0, view->CanMoveVertically() ? offset.y : 0, 0};
    _centered = &target->GetSceneObject();
    // The content moves against the offset: a child 300 right of the centre sends the panel 300 to
    // the left.
    SpringPanel& spring =
        SpringPanel::Begin(panel->GetSceneObject(), panelTransform.LocalPosition() - move, springStrength);
    spring.onFinished = [self = Ref<WidgetCenterOnChild>(this)] {
        if (WidgetCenterOnChild* me = self) me->onFinished();
    };
    // Raised as the pull starts; onFinished follows on arrival.
    onCenter(_centered);
}

}  // namespace qel
