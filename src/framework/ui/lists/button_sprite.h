#pragma once

#include <string>

namespace qel {

class WidgetButton;

/// Shows a sprite of the atlas "Atlases/<atlas>/<atlas>" on the button's "button_sprite", loaded in the
/// background; a pixel-snapping button gives it its natural size once it is there. Nothing for a button
/// without that child.
void SetButtonSprite(WidgetButton& button, const std::string& atlas, const std::string& spriteName);

}  // namespace qel
