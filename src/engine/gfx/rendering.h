#pragma once

namespace qel {

/// The frame loop's render phase. It touches the graphics device only when there is a camera to draw.
void RenderFrame();

}  // namespace qel
