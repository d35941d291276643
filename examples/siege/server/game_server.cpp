/*
 * Runs a small game service on one background thread, where the accept loop and the connections
 * are coroutines. GameServer starts the loop and then the thread; each accepted client gets its
 * own Serve, and these share one map of armies keyed by player name. One thread runs them all, so
 * the map needs no lock. The destructor stops the context before it joins the thread.
 */
#include "game_server.h"

#include "engine/base/bytes.h"

#include <utility>

#include <asio.hpp>

#include <map>

namespace siege {
namespace {

using asio::use_awaitable;
using asio::ip::tcp;

enum MessageType : uint16_t { Login = 1, Recruit = 2, Logout = 3, Refused = 9 };

constexpr uint32_t MaxBodySize = 4096;

using Armies = std::map<std::string, int>;

/// Answers each request with its type and sequence number, and counts its own frames in the second one.
asio::awaitable<void> Serve(tcp::socket client, Armies& armies) {
    std::string player;
    for (uint32_t answers = 1;; ++answers) {
        std::string header(10, 0);
        co_await asio::async_read(client, asio::buffer(header), use_awaitable);
        qel::ByteReader fields(header);
        const auto size = fields.Read<uint32_t>();
        const auto type = fields.Read<uint16_t>();
        if (size > MaxBodySize) co_return;
        std::string body(size, 0);
        co_await asio::async_read(client, asio::buffer(body), use_awaitable);

        if (type == Login) player = body;
        // Before a login, or for an unknown type, the reply is Refused and the connection stays
        // open. A refused Logout still closes it.
        const bool accepted = !player.empty() && type >= Login && type <= Logout;
        if (accepted && type == Recruit) ++armies[player];
        const std::string reply = accepted ? std::to_string(armies[player]) : "log in first";

        qel::ByteWriter frame;
        frame.Write(static_cast<uint32_t>(reply.size()));
        frame.Write<uint16_t>(accepted ? type : uint16_t{Refused});
        // The last 4 of the header's 10 bytes, after 4 for the size and 2 for the type.
        frame.Write(fields.Read<uint32_t>());
        frame.Write(answers);
        frame.Bytes += reply;
        co_await asio::async_write(client, asio::buffer(frame.Bytes), use_awaitable);
        if (type == Logout) co_return;
    }
}

}  // namespace

struct GameServer::Service {
    // Declared before Context so that it outlives the coroutines that refer to it, which last
    // until the context is destroyed.
    Armies Players;
    asio::io_context Context;
    tcp::acceptor Acceptor{Context, {asio::ip::address_v4::loopback(), 0}};
    uint16_t Port = Acceptor.local_endpoint().port();
    std::thread Thread;

    asio::awaitable<void> Accept() {
        for (;;) {
            tcp::socket client = co_await Acceptor.async_accept(use_awaitable);
            asio::co_spawn(Context, Serve(std::move(client), Players), asio::detached);
        }
    }
};

GameServer::GameServer() : _service(std::make_unique<Service>()) {
    asio::co_spawn(_service->Context, _service->Accept(), asio::detached);
    _service->Thread = std::thread([this] { _service->Context.run(); });
}

GameServer::~GameServer() {
    _service->Context.stop();
    _service->Thread.join();
}

uint16_t GameServer::Port() const {
    return _service->Port;
}

}  // namespace siege
