/*
 * Starts the web server and then the game server, prints their addresses and sleeps until a stop
 * signal. Both are locals of the try block, so leaving it after sigwait destroys them, the game
 * server first, and ends their threads. An exception on the way is printed and gives exit code 2.
 */
#include "game_server.h"
#include "web_server.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <optional>

namespace {

/// Call it before any thread starts, so that these signals wait for sigwait.
sigset_t HoldStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

std::unique_ptr<siege::WebServer> StartWebServer(const std::string& cdn, std::optional<int> port) {
    constexpr int PortOfTheBuiltInUrls = 8470;
    try {
        return std::make_unique<siege::WebServer>(cdn, port.value_or(PortOfTheBuiltInUrls));
    } catch (const qel::Failure&) {
        // A port that was asked for must be had. Otherwise a free one is tried; a bad directory
        // fails there again and reaches main.
        if (port) throw;
        return std::make_unique<siege::WebServer>(cdn, 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string cdn;
    std::optional<int> webPort;
    CLI::App options(
        "The sample game's servers, on loopback only. Each prints its address, then \"ready\" follows.");
    options.add_option("CDN", cdn, "The CDN tree that qel-pack wrote")->required();
    options.add_option("--web-port", webPort, "The web server's port (default: 8470, or else a free one)")
        ->check(CLI::Range(0, 65535));
    CLI11_PARSE(options, argc, argv);

    try {
        const sigset_t stopSignals = HoldStopSignals();
        const auto web = StartWebServer(cdn, webPort);
        qel::Log::Print("web " + web->Url());
        const siege::GameServer game;
        qel::Log::Print("game 127.0.0.1:" + std::to_string(game.Port()));

        qel::Log::Print("ready");
        int received = 0;
        // A signal that came during the start was held back by the mask and is taken here at once.
        sigwait(&stopSignals, &received);
    } catch (const std::exception& failure) {
        std::cerr << "siege-server: " << failure.what() << '\n';
        return 2;
    }
}
