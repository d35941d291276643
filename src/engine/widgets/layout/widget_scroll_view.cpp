/*
 * Scrolls a panel's content by moving the object and its clip region in opposite directions, with
 * MoveRelative as the common step for drags, flings, scroll bars and instant corrections. Press,
 * Drag and Scroll take the input; drags and the wheel build up _momentum, which LateUpdate spends
 * and damps once the pointer is up. Limits come from comparing Bounds, the cached content box,
 * with View, the clip region, both in the panel's space. Whoever changes the content must call
 * InvalidateBounds, or the limits and bars keep using the old box. _ignoreBars stops the view and
 * its bars from answering each other's changes.
 */
#include "engine/widgets/layout/widget_scroll_view.h"

#include "engine/widgets/controls/widget_progress_bar.h"
#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/layout/spring_panel.h"
#include "engine/widgets/widget_panel.h"
#include "engine/world/time.h"

#include <cmath>

namespace qel {
namespace {

/// Scrolling the wheel by one notch sets the content moving at this many pixels a second.
constexpr float WheelSpeed = 1200;

/// How fast momentum dies away, per second.
constexpr float Damping = 6;

/// The content's offset along one axis that brings [low, high] within [viewLow, viewHigh]; content that fits
/// goes to `fitsAtHigh` ? the high side (the top) : the low side (the left).
float Constrain(float low, float high, float viewLow, float viewHigh, bool fitsAtHigh) {
    // For a view of [0, 400], content at [50, 650] gives -50 and content at [-700, 300] gives 100.
    // Content larger than the view cannot leave a gap on both sides, so the order of the two edge
    // tests does not matter.
    if (high - low <= viewHigh - viewLow) return fitsAtHigh ? viewHigh - high : viewLow - low;
    if (low > viewLow) return viewLow - low;
    if (high < viewHigh) return viewHigh - high;
    return 0;
}

}  // namespace

WidgetPanel* WidgetScrollView::Panel() const {
    return GetSceneObject().GetComponent<WidgetPanel>();
}

const WidgetBox& WidgetScrollView::Bounds() {
    // The box is measured in the object's own space, so scrolling does not make it stale; changes
    // among the children do.
    if (!_boundsValid) {
        _boundsValid = true;
        _bounds = RelativeWidgetBounds(GetTransform(), GetTransform());
    }
    return _bounds;
}

void WidgetScrollView::View(Vector2& low, Vector2& high) const {
    const WidgetPanel* panel = Panel();
    // The region holds a centre in x and y and a size in z and w. A region of (0, -50, 400, 300)
    // with a softness of 10 on both axes gives low (-190, -190) and high (190, 90). Without a
    // panel both corners are zero.
    Vector4 region = panel ? panel->FinalClipRegion() : Vector4{};
    if (panel && panel->HasClipping())
        region.z -= panel->clipSoftness.x * 2, region.w -= panel->clipSoftness.y * 2;
    low = {region.x - region.z / 2, region.y - region.w / 2};
    high = {region.x + region.z / 2, region.y + region.w / 2};
}

bool WidgetScrollView::CanMoveHorizontally() const {
    return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.x != 0);
}

bool WidgetScrollView::CanMoveVertically() const {
    return movement == Movement::Vertical || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.y != 0);
}

bool WidgetScrollView::ShouldMoveHorizontally() {
    Vector2 low, high;
    View(low, high);
    // Half a pixel of slack keeps content that equals the view, give or take rounding, from
    // counting as larger.
    return Bounds().Size().x > high.x - low.x + 0.5f;
}

bool WidgetScrollView::ShouldMoveVertically() {
    Vector2 low, high;
    View(low, high);
    return Bounds().Size().y > high.y - low.y + 0.5f;
}

Vector3 WidgetScrollView::ConstrainOffset() {
    Vector2 low, high;
    View(low, high);
    const WidgetBox& box = Bounds();
    return {Constrain(box.min.x, box.max.x, low.x, high.x, false),
            Constrain(box.min.y, box.max.y, low.y, high.y, true), 0};
}

bool WidgetScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    if (!Panel()) return false;
    Vector3 offset = ConstrainOffset();
    // A locked axis loses its correction before the length test, so an overshoot there alone
    // neither moves anything nor returns true.
    if (!horizontal || !CanMoveHorizontally()) offset.x = 0;
    if (!vertical || !CanMoveVertically()) offset.y = 0;
    if (glm::length(offset) < 0.001f) return false;
    if (instant) {
        // A spring still running would go on pulling towards its old target after the jump.
        DisableSpring();
        MoveRelative(offset);
        _momentum = {};
        _scroll = {};
    } else {
        // The spring path leaves _momentum as it is; LateUpdate clears it when this returns true.
        SpringPanel::Begin(GetSceneObject(), GetTransform().LocalPosition() + offset, 13);
    }
    return true;
}

void WidgetScrollView::DisableSpring() {
    if (auto* spring = GetSceneObject().GetComponent<SpringPanel>()) spring->SetEnabled(false);
}

void WidgetScrollView::MoveRelative(Vector3 relative) {
    Transform& transform = GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() + relative);
    // The clip region lives in the moving object's space, so it has to go back by the same
    // distance to stay put: content moved by x = 30 takes 30 off the clip offset. Changing one
    // without the other would slide the view along with the content.
    if (WidgetPanel* panel = Panel())
        panel->SetClipOffset(panel->GetClipOffset() - Vector2(relative.x, relative.y));
    UpdateScrollbars(false);
}

void WidgetScrollView::MoveAbsolute(Vector3 absolute) {
    const Transform& transform = GetTransform();
    // Subtracting the transformed origin removes the translation and leaves a pure displacement.
    const Vector3 relative = transform.InverseTransformPoint(absolute) - transform.InverseTransformPoint({});
    MoveRelative(relative);
}

void WidgetScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    if (!Panel()) return;
    DisableSpring();
    Vector2 low, high;
    View(low, high);
    const WidgetBox& box = Bounds();
    // std::clamp would let NaN through, and from here it would reach the object's position.
    x = std::isnan(x) ? 0 : std::clamp(x, 0.0f, 1.0f);
    y = std::isnan(y) ? 0 : std::clamp(y, 0.0f, 1.0f);
    // The distance from the view's edge to the content's, wanted minus now; see MoveRelative for the sign.
    const float rangeX = std::max(0.0f, box.Size().x - (high.x - low.x));
    const float rangeY = std::max(0.0f, box.Size().y - (high.y - low.y));
    Vector3 relative{};
    // With a box from 0 to 1000 and a view 400 wide whose low edge is at 150, rangeX is 600. For x
    // = 0.5 the edge belongs at 300, so the content moves by 150 - 300 = -150. Content that fits
    // has a range of 0 and goes to its left or top edge.
    if (CanMoveHorizontally()) relative.x = (low.x - box.min.x) - x * rangeX;
    if (CanMoveVertically()) relative.y = y * rangeY - (box.max.y - high.y);
    // MoveRelative ends in UpdateScrollbars, which returns at once while this is set.
    _ignoreBars = !updateScrollbars;
    MoveRelative(relative);
    _ignoreBars = false;
}

void WidgetScrollView::ResetPosition() {
    // The old box must go first, since SetDragAmount works out the move from it. The bars are held
    // back during the move and written once afterwards.
    InvalidateBounds();
    SetDragAmount(0, 0, false);
    UpdateScrollbars(true);
}

void WidgetScrollView::UpdateScrollbars(bool recalculateBounds) {
    if (_ignoreBars || (!horizontalScrollBar && !verticalScrollBar)) return;
    if (recalculateBounds) InvalidateBounds();
    Vector2 low, high;
    View(low, high);
    const WidgetBox& box = Bounds();
    // Setting a value may call OnScrollBarChanged, which would move the content again while the
    // bars are being written.
    _ignoreBars = true;
    if (WidgetProgressBar* bar = horizontalScrollBar) {
        const float range = box.Size().x - (high.x - low.x);
        // This is the inverse of SetDragAmount: an edge 150 into a range of 600 shows as 0.25.
        // Content that fits shows as 0 instead of dividing by a range of 0 or less.
        bar->SetValue(range > 0 ? (low.x - box.min.x) / range : 0);
    }
    if (WidgetProgressBar* bar = verticalScrollBar) {
        const float range = box.Size().y - (high.y - low.y);
        bar->SetValue(range > 0 ? (box.max.y - high.y) / range : 0);
    }
    _ignoreBars = false;
}

void WidgetScrollView::OnScrollBarChanged() {
    if (_ignoreBars) return;
    const float x = horizontalScrollBar ? horizontalScrollBar->GetValue() : 0;
    const float y = verticalScrollBar ? verticalScrollBar->GetValue() : 0;
    // The bars are not written back, as the values just came from them.
    SetDragAmount(x, y, false);
}

void WidgetScrollView::Start() {
    for (WidgetProgressBar* bar : {horizontalScrollBar.Get(), verticalScrollBar.Get()}) {
        if (bar)
            bar->onChange()->Add([self = Ref<WidgetScrollView>(this)] {
                // The handler checks its Ref before use, in case a bar calls after the view is
                // gone.
                if (WidgetScrollView* view = self) view->OnScrollBarChanged();
            });
    }
    UpdateScrollbars(true);
}

void WidgetScrollView::OnDisable() {
    // An interrupted drag ends without onDragFinished, and the release that follows is ignored
    // because _pressed is already false.
    _pressed = _dragStarted = false;
    _momentum = {};
}

std::optional<Vector3> WidgetScrollView::PointerOnPlane() const {
    if (!WidgetCamera::currentTouch) return std::nullopt;
    const Ray ray = WidgetCamera::CurrentRay();
    const Transform& transform = GetTransform();
    const Vector3 normal = transform.Forward();
    const float facing = glm::dot(ray.direction, normal);
    // A ray almost parallel to the panel has no usable meeting point, and the division below would
    // blow up.
    if (std::abs(facing) < 1e-9f) return std::nullopt;
    // The distance to the plane along its normal, divided by how much of each ray unit goes that
    // way: 5 away with a facing of 0.5 gives 10 along the ray.
    const float along = glm::dot(transform.Position() - ray.origin, normal) / facing;
    return ray.origin + ray.direction * along;
}

void WidgetScrollView::Press(bool pressed) {
    if (!IsActiveAndEnabled()) return;
    if (pressed) {
        _pressed = true, _dragStarted = false;
        _momentum = {}, _scroll = {};
        // Taking hold of the content stops both the fling and the spring, which would otherwise
        // pull it from under the finger.
        DisableSpring();
        if (const auto point = PointerOnPlane()) _lastPoint = *point;
        return;
    }
    if (!_pressed) return;
    _pressed = false;
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
        RestrictWithinBounds(false, CanMoveHorizontally(), CanMoveVertically());
    }
    if (_dragStarted) {
        // Cleared before the call, so a handler already sees IsDragging as false. A press without
        // a drag calls neither drag delegate.
        _dragStarted = false;
        onDragFinished();
    }
}

void WidgetScrollView::Drag() {
    if (!_pressed || !IsActiveAndEnabled()) return;
    const auto point = PointerOnPlane();
    if (!point) return;
    if (!_dragStarted) {
        _dragStarted = true;
        // The first offset becomes zero, which swallows the distance travelled before the drag was
        // recognised.
        if (smoothDragStart) _lastPoint = *point;
        onDragStarted();
    }
    // The move in the panel's space, kept to the axes it may move along.
    const Transform& transform = GetTransform();
    Vector3 offset = transform.InverseTransformVector(*point - _lastPoint);
    // The point is kept in world space, so moving the object below does not disturb the next
    // difference.
    _lastPoint = *point;
    if (movement == Movement::Horizontal || (disableDragIfFits && !ShouldMoveVertically())) offset.y = 0;
    if (movement == Movement::Vertical || (disableDragIfFits && !ShouldMoveHorizontally())) offset.x = 0;
    if (movement == Movement::Custom) offset = {offset.x * customMovement.x, offset.y * customMovement.y, 0};
    offset.z = 0;

    // Past an edge the content follows the finger half as far, as if held back by a rubber band.
    if (restrictWithinPanel && iOSDragEmulation && dragEffect == DragEffect::MomentumAndSpring &&
        glm::length(ConstrainOffset()) > 1) {
        offset *= 0.5f;
    }
    const float dt = std::max(Time::UnscaledDeltaTime(), 1e-3f);
    if (dragEffect != DragEffect::None) {
        // Ten pixels in 0.02 seconds are 500 a second at the default momentumAmount of 35. The
        // blend takes 67 percent of the gap: from rest the momentum becomes 335, then about 446
        // after a second equal move, so one jerky frame does not decide the fling.
        const Vector3 velocity = offset / dt * (momentumAmount / 35);
        _momentum = _momentum + (velocity - _momentum) * 0.67f;
    }
    MoveRelative(offset);
    // Without the spring effect the edge is hard: an overshoot is undone within the same move and
    // its momentum dropped.
    if (restrictWithinPanel && dragEffect != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
}

void WidgetScrollView::Scroll(float delta) {
    if (!IsActiveAndEnabled() || scrollWheelFactor == 0) return;
    DisableSpring();
    Vector3 local{};
    // The wheel drives one axis, the vertical one if it may move. One notch at the default factor
    // of 0.25 adds 300 pixels a second, which the damping turns into roughly 50 pixels of travel;
    // quick notches add up.
    if (CanMoveVertically())
        local.y = -delta * scrollWheelFactor * WheelSpeed;
    else if (CanMoveHorizontally())
        local.x = delta * scrollWheelFactor * WheelSpeed;
    _momentum += local;
    _moving = true;
}

void WidgetScrollView::LateUpdate() {
    // The cap keeps a long frame from throwing the content far in one step.
    const float dt = std::min(Time::UnscaledDeltaTime(), 0.1f);
    if (_pressed) {
        // A finger that rests lets the momentum go, so that letting go there does not fling.
        _momentum *= std::exp(-Damping * 2 * dt);
        return;
    }
    // Exponential damping never quite reaches zero, so a step under a hundredth of a pixel counts
    // as the end. _moving makes onStoppedMoving fire once for each motion.
    if (glm::length(_momentum) * dt < 0.01f) {
        if (_moving) {
            _moving = false;
            _momentum = {};
            onStoppedMoving();
        }
        return;
    }
    _moving = true;
    MoveRelative(_momentum * dt);
    _momentum *= std::exp(-Damping * dt);
    if (restrictWithinPanel) {
        if (dragEffect == DragEffect::MomentumAndSpring) {
            // Beyond an edge the spring takes over from the fling.
            if (RestrictWithinBounds(false, CanMoveHorizontally(), CanMoveVertically())) _momentum = {};
        } else {
            RestrictWithinBounds(true);
        }
    }
    onMomentumMove();
}

}  // namespace qel
