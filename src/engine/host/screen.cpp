#include "engine/host/screen.h"

#include "engine/base/failure.h"

#include <algorithm>

namespace qel::Screen {
namespace {

// A headless run has the screen of a small phone.
int32_t currentWidth = 720, currentHeight = 1280;
bool isFullScreen = false;

}  // namespace

int32_t Width() {
    return currentWidth;
}

int32_t Height() {
    return currentHeight;
}

float Dpi() {
    return 320;
}

bool IsFullScreen() {
    return isFullScreen;
}

void SetFullScreen(bool fullScreen) {
    isFullScreen = fullScreen;
}

void SetResolution(int32_t width, int32_t height, bool fullScreen) {
    constexpr int32_t Most = 16384;
    if (std::min(width, height) < 1 || std::max(width, height) > Most) {
        throw Failure("a screen's sides must be 1 to {} pixels, got {} x {}", Most, width, height);
    }
    currentWidth = width;
    currentHeight = height;
    isFullScreen = fullScreen;
}

}  // namespace qel::Screen
