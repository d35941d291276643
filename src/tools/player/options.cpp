/*
 * Turns the command line into a PlayerOptions by binding each argument straight to a field, so the
 * values that the struct starts with serve as the defaults of the options left out.
 */
#include "tools/player/options.h"

#include <CLI/CLI.hpp>

namespace qel {

std::optional<PlayerOptions> PlayerOptions::Parse(int argc, char** argv) {
    PlayerOptions options;
    CLI::App command("Runs a packed game.", "qel-player");
    command.add_option("PACKAGE", options.Client.PackagePath, "The game.pak that qel-pack wrote")->required();
    command
        .add_option("--data", options.Client.DataDirectory,
                    "The data directory (default: under $XDG_DATA_HOME)")
        ->type_name("DIR");
    command.add_flag("--headless", options.Headless, "Open no window and no sound device");
    // "1280x720" splits at the x into 1280 and 720. Turning extra arguments off keeps the option
    // from reaching for those after it, such as PACKAGE.
    command.add_option("--size", options.Size, "The screen's size in pixels")
        ->delimiter('x')
        ->expected(2)
        ->allow_extra_args(false)
        ->option_text("WxH");
    command.add_option("--screenshot", options.Screenshot, "Save the last frame as a PNG")->type_name("FILE");
    // The range refuses an explicit 0, so running without a limit means leaving the option out.
    command.add_option("--frames", options.Frames, "Quit after this many frames")
        ->option_text("N")
        ->check(CLI::Range(1, INT32_MAX));
    command.add_option("--step", options.Step, "A fixed clock without pacing")
        ->option_text("SECONDS")
        ->check(CLI::Range(0.000001, 3600.0));
    command.add_option("--lang", options.Activity.Language, "The device language, such as en_us")
        ->type_name("CODE");
    command.add_option("--device-id", options.Activity.DeviceId, "The device identifier");
    command.add_flag("--pc", options.Activity.IsPc, "Report that the device is a PC");
    try {
        command.parse(argc, argv);
    } catch (const CLI::Success& request) {
        command.exit(request);
        return std::nullopt;
    }
    // This follows the parse because Headless has its final value only then.
    options.Client.UseSoundDevice = !options.Headless;
    return options;
}

}  // namespace qel
