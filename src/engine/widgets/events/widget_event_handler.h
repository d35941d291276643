#pragma once

#include "engine/base/math.h"
#include "engine/world/input.h"

namespace qel {

class SceneObject;

/// What the event camera tells the components of the object under a pointer. A component takes events by
/// deriving from this too and overriding what it needs; all of them run on the main thread, in the frame's
/// update, and may destroy their own object.
class WidgetEventHandler {
public:
    virtual ~WidgetEventHandler() = default;

    /// A mouse came over it or left it. Touches do not hover.
    virtual void OnHover(bool /*over*/) {}

    /// A pointer went down on it, and came up again (wherever it then was).
    virtual void OnPress(bool /*pressed*/) {}

    /// A pointer went down and up on it without dragging in between.
    virtual void OnClick() {}

    /// The second of two clicks close together; it follows the second OnClick.
    virtual void OnDoubleClick() {}

    /// It became the selected object (a press selects what it lands on), or stopped being it.
    virtual void OnSelect(bool /*selected*/) {}

    /// A press on it moved beyond the drag threshold; then every move, in screen pixels; then the release.
    virtual void OnDragStart() {}
    virtual void OnDrag(Vector2 /*delta*/) {}
    virtual void OnDragEnd() {}

    /// Something that is being dragged came over it or left it.
    virtual void OnDragOver(SceneObject* /*dragged*/) {}
    virtual void OnDragOut(SceneObject* /*dragged*/) {}

    /// A drag that began on `dragged` ended over it.
    virtual void OnDrop(SceneObject* /*dragged*/) {}

    /// The mouse wheel turned while the mouse was over it; positive is away from the user.
    virtual void OnScroll(float /*delta*/) {}

    /// A navigation or editing key went down while it was selected.
    virtual void OnKey(KeyCode /*key*/) {}
};

}  // namespace qel
