#include "engine/host/screen.h"

#include "engine/base/failure.h"
#include "engine/host/window.h"
#include "engine/world/input.h"

#include <algorithm>

namespace qel::Screen {
namespace {

constexpr int32_t LongestSide = 8192;

// Until it is told otherwise, it is the screen of a small phone.
int32_t currentWidth = 720, currentHeight = 1280;
bool isFullScreen = false, keepsAwake = false;
Orientation heldOrientation = Orientation::AutoRotation;
float currentBrightness = 1;

void Turn(bool landscape) {
    if ((currentWidth > currentHeight) != landscape) SetResolution(currentHeight, currentWidth, isFullScreen);
}

}  // namespace

int32_t Width() {
    return currentWidth;
}

int32_t Height() {
    return currentHeight;
}

float Dpi() {
    return Window::Current() ? Window::Current()->Dpi() : 320;
}

bool IsFullScreen() {
    return isFullScreen;
}

void SetFullScreen(bool fullScreen) {
    if (fullScreen != isFullScreen) SetResolution(currentWidth, currentHeight, fullScreen);
}

void SetResolution(int32_t width, int32_t height, bool fullScreen) {
    if (std::min(width, height) < 1 || std::max(width, height) > LongestSide) {
        throw Failure("a screen's sides must be 1 to {} pixels, got {} x {}", LongestSide, width, height);
    }
    TakeSize(width, height);
    isFullScreen = fullScreen;
    if (Window::Current()) Window::Current()->Reshape(width, height, fullScreen);
}

Resolution CurrentResolution() {
    return Window::Current() ? Window::Current()->DisplayMode() : Resolution{currentWidth, currentHeight, 60};
}

std::vector<Resolution> Resolutions() {
    return Window::Current() ? Window::Current()->DisplayModes() : std::vector{CurrentResolution()};
}

Orientation GetOrientation() {
    return heldOrientation;
}

void SetOrientation(Orientation orientation) {
    heldOrientation = orientation;
    if (orientation != Orientation::AutoRotation) Turn(orientation == Orientation::Landscape);
}

bool NeverSleeps() {
    return keepsAwake;
}

void SetNeverSleeps(bool neverSleeps) {
    keepsAwake = neverSleeps;
    if (Window::Current()) Window::Current()->KeepAwake(neverSleeps);
}

float Brightness() {
    return currentBrightness;
}

void SetBrightness(float brightness) {
    currentBrightness = std::clamp(brightness, 0.0f, 1.0f);
}

void TakeSize(int32_t width, int32_t height) {
    currentWidth = std::clamp(width, 1, LongestSide);
    currentHeight = std::clamp(height, 1, LongestSide);
}

void FollowDevice() {
    using enum DeviceOrientation;
    const DeviceOrientation device = Input::Current().Orientation;
    if (heldOrientation != Orientation::AutoRotation || currentWidth == currentHeight) return;
    if (device == Portrait || device == PortraitUpsideDown) Turn(false);
    if (device == LandscapeLeft || device == LandscapeRight) Turn(true);
}

}  // namespace qel::Screen
