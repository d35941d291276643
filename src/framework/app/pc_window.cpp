// The size of the window when the game runs on a PC.

#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "engine/host/screen.h"
#include "framework/app/qel_app.h"
#include "framework/platform/qel_sdk.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

constexpr const char* SizeKey = "__PC_SOLUTION__";
constexpr const char* FullScreenKey = "__PC_SOLUTION_FULL__";

/// Cuts off the fraction. Scripts may have stored any size, so the result is kept within an integer.
int32_t ToPixels(float length) {
    return static_cast<int32_t>(std::clamp(length, -1e6f, 1e6f));
}

/// Scales both sides down when `side` is over its limit, and answers whether it did.
bool Fit(int32_t& side, int32_t limit, int32_t& otherSide) {
    if (side <= limit) return false;
    otherSide = ToPixels(std::floor(float(limit) / float(side) * float(otherSide)));
    side = limit;
    return true;
}

/// A stored size that makes no sense is logged; it must not keep the game from starting.
void Apply(int32_t width, int32_t height, bool fullScreen) {
    Log::Guard([&] { Screen::SetResolution(width, height, fullScreen); });
}

}  // namespace

void QelApp::SetPcHorizontalPlayerPref() {
    if (IsDesktopOrAndroidOnPC() && IsNewPackage) Preferences::SetInt(PcHeightKey, 1080);
}

void QelApp::SetResolutionHorizontal() {
    if (!IsDesktopOrAndroidOnPC()) return;
    int32_t width = Preferences::GetInt(SizeKey, 1920), height = Preferences::GetInt(PcHeightKey, 1080);
    const bool full = Preferences::GetInt(FullScreenKey) != 0;
    if (!full && Fit(width, QelSDK::GetAppMaxWidth(), height)) {
        Log::Message(fmt::format("===width over limit==={},{}", width, height));
    }
    if (!full && Fit(height, QelSDK::GetAppMaxHeight(), width)) {
        Log::Message(fmt::format("===height over limit==={},{}", width, height));
    }
    Preferences::SetInt(PcHeightKey, height);
    Preferences::SetInt(SizeKey, width);
    Apply(width, height, full);
    Log::Message(fmt::format("===resolution horizontal==={},{}", width, height));
}

void QelApp::SetResolution() {
    if (!IsDesktopOrAndroidOnPC()) return;
    const int32_t size = Preferences::GetInt(SizeKey, 1080);
    const float scale = float(size) / 1080;
    const int32_t height = ToPixels(scale * float(QelSDK::GetAppMaxHeight())), width = height * 1440 / 2560;
    Log::Message(fmt::format("===Screenmanager Screen:{0}x{1}  {2}x{3}===", width, height, scale, size));
    Apply(width, height, Preferences::GetInt(FullScreenKey) != 0);
}

void QelApp::CheckResolutionRequests() {
    if (!IsDesktopOrAndroidOnPC()) return;
    if (std::exchange(ScreenSizeError, false) || std::exchange(NeedRefreshSolution, false)) {
        IsPcHorizontal() ? SetResolutionHorizontal() : SetResolution();
    }
}

}  // namespace qel
