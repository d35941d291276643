#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/graphics_device.h"
#include "engine/gfx/presenting.h"
#include "engine/host/graphics_context.h"
#include "engine/host/window.h"
#include "engine/world/application.h"
#include "engine/world/frame_loop.h"
#include "engine/world/time.h"
#include "framework/core/apk_utils.h"
#include "tools/player/options.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace qel {
namespace {

/// Keeps frames to the application's target rate.
class FramePacer {
public:
    /// Waits until the next frame is due, and gives the time since the last one.
    double WaitForFrame() {
        const int32_t rate = Application::TargetFrameRate > 0 ? Application::TargetFrameRate : 60;
        // A late frame moves the schedule, so that it is not followed by a rush of early ones.
        _due = std::max(_due + 1.0 / rate, Time::RealTime());
        if (_last) std::this_thread::sleep_for(std::chrono::duration<double>(_due - Time::RealTime()));
        const double now = Time::RealTime();
        return now - std::exchange(_last, now).value_or(now);
    }

private:
    double _due = -1;
    std::optional<double> _last;
};

/// Null for a headless run.
std::unique_ptr<Window> OpenScreen(const PlayerOptions& options) {
    if (!options.Size.empty()) Screen::SetResolution(options.Size[0], options.Size[1], false);
    if (!options.Headless && Window::IsPossible())
        return std::make_unique<Window>("Qel", options.Size.empty());
    return nullptr;
}

void SaveScreenshot(const std::string& path) {
    RenderTexture& screen = Graphics::Screen();
    Files::Replace(path, ReadImage(screen, screen.Area(), false).EncodePng());
}

void RunFrames(const PlayerOptions& options, Window* window) {
    FramePacer pacer;
    bool first = true;
    while (!Application::IsQuitRequested() && (options.Frames == 0 || Time::FrameCount() < options.Frames)) {
        const double elapsed = options.Step > 0 ? options.Step : pacer.WaitForFrame();
        if (window) window->PumpEvents();
        if (Application::IsPaused()) continue;
        FrameLoop::Step(elapsed);
        // The first frame has drawn, so the driver has loaded by now.
        if (std::exchange(first, false)) GraphicsDevice::Get();
        if (window) Log::Guard([&] { Present(*window); });
    }
}

void Play(const PlayerOptions& options) {
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { Application::Quit(); });
    std::signal(SIGPIPE, SIG_IGN);

    const std::unique_ptr<Window> window = OpenScreen(options);
    if (!window) {
        // The graphics driver takes long to load, and other loading waits for it, so the package reader comes
        // first. Then all that the start does until it draws, or asks what the device can do, overlaps it.
        ApkUtils::Preload();
        GraphicsContext::StartInBackground([](const std::string& failure) {
            // Without a driver the player can do nothing, and says so in one line, before the frame goes on.
            fmt::print(stderr, "qel-player: {}\n", failure);
            std::fflush(nullptr);
            std::_Exit(2);
        });
    }
    DesktopActivity activity(options.Activity);
    const Client client(options.Client, activity);
    if (window) window->SetTitle(Application::Info.ProductName);
    if (!window && !options.Headless) Log::Message("There is no display, so the game runs headless.");
    RunFrames(options, window.get());
    if (!options.Screenshot.empty()) SaveScreenshot(options.Screenshot);
}

}  // namespace
}  // namespace qel

int main(int argc, char** argv) {
    try {
        if (const auto options = qel::PlayerOptions::Parse(argc, argv)) qel::Play(*options);
    } catch (const std::exception& failure) {
        fmt::print(stderr, "qel-player: {}\n", qel::Text::Replace(failure.what(), "\n", " "));
        return 2;
    }
}
