#pragma once

#include "engine/base/delegate.h"

namespace qel {

/// After every camera has drawn, with the screen as the target: what must lie above them all.
inline Delegate<> DrawOverCameras;

/// The frame loop's render phase. It touches the graphics device only when there is a camera to draw.
void RenderFrame();

}  // namespace qel
