/*
 * Turns the virtual calls of WidgetEventHandler into delegate calls, so that code can follow an
 * object's events without a component class of its own. Get finds or adds the component, its
 * caller fills the delegates, and the overrides call them as events arrive. Only OnClick does more
 * than forward.
 */
#include "engine/widgets/events/widget_event_listener.h"

#include "engine/widgets/events/event_hooks.h"
#include "engine/widgets/events/widget_collider.h"

namespace qel {

WidgetEventListener& WidgetEventListener::Get(SceneObject& object) {
    if (auto* listener = object.GetComponent<WidgetEventListener>()) return *listener;
    return object.AddComponent<WidgetEventListener>();
}

void WidgetEventListener::OnClick() {
    // The click record names the kind of thing clicked (30, a widget) and the action (1, a click).
    if (WidgetEventHooks::RecordClick) WidgetEventHooks::RecordClick(GetSceneObject(), 30, 1, "");
    const WidgetCollider* collider = GetSceneObject().GetComponent<WidgetCollider>();
    // The click goes on only with an enabled collider on this same object; without one it has been
    // recorded above, but onClick stays silent.
    if (collider && collider->IsEnabled()) onClick(&GetSceneObject());
}

// Unlike a click, a double click is neither recorded nor held back by a missing or disabled
// collider.
void WidgetEventListener::OnDoubleClick() {
    onDoubleClick(&GetSceneObject());
}
void WidgetEventListener::OnHover(bool over) {
    onHover(&GetSceneObject(), over);
}
void WidgetEventListener::OnPress(bool pressed) {
    onPress(&GetSceneObject(), pressed);
}
void WidgetEventListener::OnSelect(bool selected) {
    onSelect(&GetSceneObject(), selected);
}
void WidgetEventListener::OnDragStart() {
    onDragStart(&GetSceneObject());
}
void WidgetEventListener::OnDrag(Vector2 delta) {
    onDrag(&GetSceneObject(), delta);
}
void WidgetEventListener::OnDragEnd() {
    onDragEnd(&GetSceneObject());
}
void WidgetEventListener::OnDragOver(SceneObject* dragged) {
    onDragOver(&GetSceneObject(), dragged);
}
void WidgetEventListener::OnDragOut(SceneObject* dragged) {
    onDragOut(&GetSceneObject(), dragged);
}
void WidgetEventListener::OnDrop(SceneObject* dragged) {
    onDrop(&GetSceneObject(), dragged);
}
void WidgetEventListener::OnScroll(float delta) {
    onScroll(&GetSceneObject(), delta);
}
void WidgetEventListener::OnKey(KeyCode key) {
    onKey(&GetSceneObject(), key);
}

}  // namespace qel
