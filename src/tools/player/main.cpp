#include "engine/base/text.h"
#include "engine/host/graphics_context.h"
#include "engine/world/application.h"
#include "engine/world/frame_loop.h"
#include "engine/world/time.h"
#include "tools/player/options.h"

#include <csignal>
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

void Play(const PlayerOptions& options) {
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { Application::Quit(); });
    std::signal(SIGPIPE, SIG_IGN);

    GraphicsContext::Require();
    DesktopActivity activity(options.Activity);
    const Client client(options.Client, activity);
    FramePacer pacer;
    while (!Application::IsQuitRequested() && (options.Frames == 0 || Time::FrameCount() < options.Frames)) {
        FrameLoop::Step(options.Step > 0 ? options.Step : pacer.WaitForFrame());
    }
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
