/*
 * Takes two required folder arguments and hands them to PackGame. A request for help leaves
 * through the parser's own exit, while wrong usage and a failed pack both go to standard error and
 * return 2.
 */
#include "tools/pack/packer.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    std::string game, output;
    CLI::App command("Packs a game's folder into OUT/game.pak and the CDN tree OUT/cdn.", "qel-pack");
    command.add_option("GAME", game, "The game's folder")->required();
    command.add_option("OUT", output, "The folder to write to")->required();
    try {
        command.parse(argc, argv);
        qel::PackGame(game, output);
    } catch (const CLI::Success& request) {
        return command.exit(request);
    } catch (const std::exception& failure) {
        std::cerr << "qel-pack: " << failure.what() << '\n';
        return 2;
    }
}
