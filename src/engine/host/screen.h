#pragma once

#include <cstdint>
#include <vector>

/// The surface that the game is shown on: the window's inside, or a picture in memory. Main thread only.
namespace qel::Screen {

struct Resolution {
    int32_t Width = 0, Height = 0, RefreshRate = 0;
};

enum class Orientation { AutoRotation, Portrait, Landscape };

/// In pixels.
int32_t Width();
int32_t Height();

/// Dots per inch.
float Dpi();

bool IsFullScreen();
void SetFullScreen(bool fullScreen);

/// Throws for a size that no screen has. On a full screen the picture is scaled to fit.
void SetResolution(int32_t width, int32_t height, bool fullScreen);

/// The display's own, and all that it can take. Without a window, both are the screen's size.
Resolution CurrentResolution();
std::vector<Resolution> Resolutions();

/// Holding an orientation swaps the screen's sides when they lie the other way. AutoRotation follows the
/// device.
Orientation GetOrientation();
void SetOrientation(Orientation orientation);

/// Whether the display is kept from going to sleep.
bool NeverSleeps();
void SetNeverSleeps(bool neverSleeps);

/// From 0 to 1; it dims what the window shows.
float Brightness();
void SetBrightness(float brightness);

/// For the window and the frame loop: takes the size that the user gave it, and follows a turned device.
void TakeSize(int32_t width, int32_t height);
void FollowDevice();

}  // namespace qel::Screen
