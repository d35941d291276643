#pragma once

#include "engine/host/desktop_activity.h"
#include "framework/app/client.h"

#include <optional>

namespace qel {

struct PlayerOptions {
    qel::Client::Options Client;
    DesktopActivity::Options Activity;
    bool Headless = false;
    std::vector<int32_t> Size;  ///< Width and height, or empty.
    std::string Screenshot;     ///< Where the last frame goes, as a PNG.
    int64_t Frames = 0;         ///< 0 runs until the game quits.
    double Step = 0;            ///< 0 follows the wall clock.

    /// Throws for wrong usage. Gives none when it has only printed the help.
    static std::optional<PlayerOptions> Parse(int argc, char** argv);
};

}  // namespace qel
