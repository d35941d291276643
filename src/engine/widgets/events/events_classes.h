#pragma once

namespace qel {

class Classes;

/// The event camera, its hit boxes and listeners, and the notification lists of widgets.
void DeclareWidgetEventClasses(Classes& classes);

}  // namespace qel
