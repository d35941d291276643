#pragma once

#include "engine/base/delegate.h"
#include "engine/widgets/events/widget_event_handler.h"
#include "engine/widgets/layout/widget_bounds.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

class WidgetPanel;
class WidgetProgressBar;

/// Lets the user drag the content of a clipping panel: it sits on the panel's object, and moves that object
/// while the panel's clip region moves the other way, so the view stays and the content slides. A fling
/// carries on and slows down; content dragged past its edge springs back. Items below it take drags
/// with a WidgetDragScrollView.
class WidgetScrollView : public Component, public WidgetEventHandler {
public:
    enum class Movement { Horizontal = 0, Vertical = 1, Unrestricted = 2, Custom = 3 };
    enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    Vector2 customMovement{1, 0};  ///< For Custom: how much of a drag goes to x and to y.
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;  ///< No drag along an axis whose content fits the view.
    bool smoothDragStart = true;     ///< The first move of a drag does not jump by the threshold.
    bool iOSDragEmulation = true;    ///< Dragging past the edge moves the content half as far.
    float scrollWheelFactor = 0.25f;
    float momentumAmount = 35;
    Ref<WidgetProgressBar> horizontalScrollBar;
    Ref<WidgetProgressBar> verticalScrollBar;

    Delegate<> onDragStarted, onDragFinished, onMomentumMove, onStoppedMoving;

    WidgetPanel* Panel() const;
    bool IsDragging() const { return _pressed && _dragStarted; }
    /// In the panel's pixels a second.
    Vector3 CurrentMomentum() const { return _momentum; }
    void SetCurrentMomentum(Vector3 momentum) { _momentum = momentum; }

    /// The box of the content, in the panel's space; worked out again after InvalidateBounds.
    const WidgetBox& Bounds();
    void InvalidateBounds() { _boundsValid = false; }

    bool CanMoveHorizontally() const;
    bool CanMoveVertically() const;
    /// Whether the content is larger than the view along the axis.
    bool ShouldMoveHorizontally();
    bool ShouldMoveVertically();

    /// Brings content that lies past an edge back in view: at once, or with a spring. True when it had to.
    bool RestrictWithinBounds(bool instant, bool horizontal = true, bool vertical = true);
    void DisableSpring();

    /// Moves the content by a distance in the panel's space; the view stays.
    virtual void MoveRelative(Vector3 relative);
    /// Moves the content by a distance in the world.
    void MoveAbsolute(Vector3 absolute);

    /// Puts the content so that 0 shows its left or top edge and 1 its right or bottom edge.
    void SetDragAmount(float x, float y, bool updateScrollbars);
    /// Shows the content's start.
    void ResetPosition();
    void UpdateScrollbars(bool recalculateBounds);

    /// What its WidgetDragScrollViews, and its own collider, hand to it.
    void Press(bool pressed);
    void Drag();
    void Scroll(float delta);

    void OnPress(bool pressed) override { Press(pressed); }
    void OnDrag(Vector2) override { Drag(); }
    void OnScroll(float delta) override { Scroll(delta); }

protected:
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// The view in the panel's space: lowest and highest corner of the clip region.
    void View(Vector2& low, Vector2& high) const;

private:
    std::optional<Vector3> PointerOnPlane() const;
    Vector3 ConstrainOffset();
    void OnScrollBarChanged();

    WidgetBox _bounds;
    Vector3 _momentum{}, _lastPoint{};
    Vector2 _scroll{};
    bool _boundsValid = false, _pressed = false, _dragStarted = false, _moving = false;
    bool _ignoreBars = false;
};

}  // namespace qel
