#include "engine/widgets/events/events_classes.h"

#include "engine/reflect/classes.h"
#include "engine/widgets/events/widget_event.h"

namespace qel {

void DeclareWidgetEventClasses(Classes& classes) {
    classes.Add<WidgetEvent>("WidgetEvent")
        .Constructor()
        .Method<&WidgetEvent::Add>("Add", "listener", Arg("oneShot", false))
        .Method<&WidgetEvent::Set>("Set", "listener")
        .Method<&WidgetEvent::Remove>("Remove", "listener")
        .Method<&WidgetEvent::Clear>("Clear")
        .Method<&WidgetEvent::Execute>("Execute")
        .Property<&WidgetEvent::Count>("Count");
}

}  // namespace qel
