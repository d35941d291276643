#pragma once

#include "engine/base/delegate.h"
#include "engine/widgets/events/widget_event_handler.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

/// Hands its object's widget events to scripts: each notification gets the object first, then what the
/// event carries. A click is also recorded (see WidgetEventHooks::RecordClick) before it is handed on.
class WidgetEventListener : public Component, public WidgetEventHandler {
public:
    Delegate<SceneObject*> onClick, onDoubleClick, onDragStart, onDragEnd;
    Delegate<SceneObject*, bool> onHover, onPress, onSelect;
    Delegate<SceneObject*, Vector2> onDrag;
    Delegate<SceneObject*, SceneObject*> onDragOver, onDragOut, onDrop;
    Delegate<SceneObject*, float> onScroll;
    Delegate<SceneObject*, KeyCode> onKey;

    /// The listener of the object, which is added when there is none.
    static WidgetEventListener& Get(SceneObject& object);

    void OnClick() override;
    void OnDoubleClick() override;
    void OnHover(bool over) override;
    void OnPress(bool pressed) override;
    void OnSelect(bool selected) override;
    void OnDragStart() override;
    void OnDrag(Vector2 delta) override;
    void OnDragEnd() override;
    void OnDragOver(SceneObject* dragged) override;
    void OnDragOut(SceneObject* dragged) override;
    void OnDrop(SceneObject* dragged) override;
    void OnScroll(float delta) override;
    void OnKey(KeyCode key) override;
};

}  // namespace qel
