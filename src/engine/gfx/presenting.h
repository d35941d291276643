#pragma once

#include "engine/base/image.h"

namespace qel {

class RenderTexture;
class Window;
struct PixelRect;

/// Shows the screen's picture in the window, dimmed to the screen's brightness.
void Present(Window& window);

/// `area` must lie inside the texture. Waits for the device.
Image ReadImage(RenderTexture& texture, PixelRect area, bool withAlpha);

}  // namespace qel
