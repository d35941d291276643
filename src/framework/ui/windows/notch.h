#pragma once

namespace qel {

class Transform;
class Widget;

/// On a screen with a notch, anchors the widget to the window with its top and bottom `relative` up it,
/// moved down by the notch. Elsewhere nothing.
void ShiftForNotch(Widget* widget, Transform& window, float relative);

}  // namespace qel
