/*
 * Registers the event camera, the collider, the listener component and the listener list with
 * Classes, each under a name and with its members under names of their own. Values are bound as
 * fields, accessors as properties, and calls as methods or functions whose argument names follow.
 */
#include "engine/widgets/events/events_classes.h"

#include "engine/reflect/classes.h"
#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/events/widget_collider.h"
#include "engine/widgets/events/widget_event.h"
#include "engine/widgets/events/widget_event_listener.h"

namespace qel {
namespace {

// A property with two accessors has a getter and then a setter, as `selectedObject` shows;
// `hoveredObject` and others are given a getter alone. `list` returns a copy, because List gives a
// reference to the vector that it sorts in place and that cameras enter and leave.
void DeclareCamera(Classes& classes) {
    using C = WidgetCamera;
    classes.Add<C, Component>("WidgetCamera")
        .Field<&C::useMouse>("useMouse")
        .Field<&C::useTouch>("useTouch")
        .Field<&C::useKeyboard>("useKeyboard")
        .Field<&C::allowMultiTouch>("allowMultiTouch")
        .Field<&C::touchDragThreshold>("touchDragThreshold")
        .Field<&C::mouseDragThreshold>("mouseDragThreshold")
        .Property<&C::doubleClickTime, &C::doubleClickTime>("doubleClickTime")
        .Property<&C::EventHandler>("eventHandler")
        .Property<&C::SelectedObject, &C::SetSelectedObject>("selectedObject")
        .Property<&C::HoveredObject>("hoveredObject")
        .Property<&C::LateUpdateFrame>("lateUpdateFrame")
        .Property<&C::IsFingerOverUI>("isFingerOverUI")
        .Property<&C::IsMouseOverUI>("isMouseOverUI")
        .Property<[] { return std::vector<WidgetCamera*>(C::List()); }>("list")
        .Property<&C::GetCamera>("camera")
        .Function<&C::Raycast>("Raycast", "screenPoint")
        .Function<&C::IsPressed>("IsPressed", "object");
}

}  // namespace

void DeclareWidgetEventClasses(Classes& classes) {
    // The one class here with a constructor and without Component as its base. The default on
    // `oneShot` lets Add be called with just a listener.
    classes.Add<WidgetEvent>("WidgetEvent")
        .Constructor()
        .Method<&WidgetEvent::Add>("Add", "listener", Arg("oneShot", false))
        .Method<&WidgetEvent::Set>("Set", "listener")
        .Method<&WidgetEvent::Remove>("Remove", "listener")
        .Method<&WidgetEvent::Clear>("Clear")
        .Method<&WidgetEvent::Execute>("Execute")
        .Property<&WidgetEvent::Count>("count");
    classes.Add<WidgetCollider, Component>("WidgetCollider")
        .Field<&WidgetCollider::center>("center")
        .Field<&WidgetCollider::size>("size")
        .Method<&WidgetCollider::ResizeToWidget>("ResizeToWidget");
    DeclareCamera(classes);

    using L = WidgetEventListener;
    // The fields from `onClick` to `onKey` match the events that WidgetCamera sends to handlers,
    // one for one, so a new event there needs a field here to be reached by name.
    classes.Add<L, Component>("WidgetEventListener")
        .Function<&L::Get>("Get", "object")
        .Field<&L::onClick>("onClick")
        .Field<&L::onDoubleClick>("onDoubleClick")
        .Field<&L::onHover>("onHover")
        .Field<&L::onPress>("onPress")
        .Field<&L::onSelect>("onSelect")
        .Field<&L::onScroll>("onScroll")
        .Field<&L::onDragStart>("onDragStart")
        .Field<&L::onDrag>("onDrag")
        .Field<&L::onDragOver>("onDragOver")
        .Field<&L::onDragOut>("onDragOut")
        .Field<&L::onDragEnd>("onDragEnd")
        .Field<&L::onDrop>("onDrop")
        .Field<&L::onKey>("onKey");
}

}  // namespace qel
