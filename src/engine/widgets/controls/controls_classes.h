#pragma once

namespace qel {

class Classes;

/// Buttons, toggles, sliders, progress bars, popup lists and the sound on an event.
void DeclareWidgetControlClasses(Classes& classes);

}  // namespace qel
