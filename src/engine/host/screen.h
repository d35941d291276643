#pragma once

#include <cstdint>

/// The surface that the game is shown on. Main thread only.
namespace qel::Screen {

/// In pixels.
int32_t Width();
int32_t Height();

/// Dots per inch.
float Dpi();

bool IsFullScreen();
void SetFullScreen(bool fullScreen);

/// Throws for a size that no screen has.
void SetResolution(int32_t width, int32_t height, bool fullScreen);

}  // namespace qel::Screen
