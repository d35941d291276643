#include "web_server.h"

#include "engine/base/failure.h"

#include <httplib.h>

namespace siege {
namespace {

constexpr const char* Loopback = "127.0.0.1";

/// Each open connection holds one, and a client keeps up to 16 open.
constexpr size_t Threads = 32;

/// The library's own choice would let two servers share a port and answer by turns.
void AllowQuickRestart(socket_t socket) {
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

}  // namespace

WebServer::WebServer(const std::string& directory, int port) : _server(std::make_unique<httplib::Server>()) {
    if (!_server->set_mount_point("/", directory)) throw qel::Failure("'{}' is not a directory", directory);
    _server->new_task_queue = [] { return new httplib::ThreadPool(Threads); };
    _server->set_socket_options(AllowQuickRestart).set_tcp_nodelay(true).set_keep_alive_timeout(1);

    _port = port == 0                               ? _server->bind_to_any_port(Loopback)
            : _server->bind_to_port(Loopback, port) ? port
                                                    : -1;
    if (_port < 0) throw qel::Failure("cannot listen on {}:{}", Loopback, port);
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Until then it would ignore a stop.
    while (!_server->is_running()) std::this_thread::yield();
}

WebServer::~WebServer() {
    _server->stop();
    _thread.join();
}

std::string WebServer::Url() const {
    return fmt::format("http://{}:{}/", Loopback, _port);
}

}  // namespace siege
