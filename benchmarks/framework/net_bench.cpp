/*
 * Times how fast 500,000 small messages travel from a local socket to a Lua callback, through the
 * engine's connection and through a plain LuaSocket loop. Both readers share one callback and one
 * counter, which they reset before connecting. The callback asserts kind, sequence and body size,
 * so a lost or reordered message fails the run.
 */
#include "engine/reflect/lua_types.h"
#include "support/benchmark.h"
#include "support/loopback.h"
#include "support/test_client.h"

#include <thread>

namespace qel::bench {
namespace {

// The loop reads a header of 14 bytes with the low byte first: body length at 1, kind at 5, and
// two numbers at 7 and 11. A length of 64 comes as 64, 0, 0, 0.
constexpr std::string_view Readers = R"(
    local received
    local function onMessage(_, kind, sequenceF, _, body)
        received = received + 1
        assert(kind == 7 and sequenceF == received and #body == 64)
    end
    function Received() return received end

    function ReadWithConnection(port)
        received = 0
        local connection = SocketConnection.Create()
        connection.OnSocketMessage, connection.OnSocketDisconnected = onMessage, connection.Dispose
        connection:Connect('127.0.0.1', port)
    end

    function ReadWithLuaSocket(port)
        received = 0
        local socket = require('socket.core').tcp()
        assert(socket:connect('127.0.0.1', port))
        local function number(header, at)
            local a, b, c, d = header:byte(at, at + 3)
            return a + b * 2^8 + c * 2^16 + d * 2^24
        end
        for header in function() return (socket:receive(14)) end do
            local kind = header:byte(5) + header:byte(6) * 256
            onMessage(socket, kind, number(header, 7), number(header, 11), socket:receive(number(header, 1)))
        end
        socket:close()
    end
    function main() end)";

QEL_BENCHMARK(ServerFrames) {
    constexpr int Frames = 500'000;
    std::string stream;
    // Numbering starts at 1 because the callback raises its counter before comparing it with the
    // sequence.
    for (int i = 1; i <= Frames; ++i) stream += test::ServerFrame(7, i, 0, fmt::format("{:064}", i));
    test::TestClient client({.Files = {{"src/main.lua", std::string(Readers)}}});
    const auto listener = test::LoopbackSocket::Listen();
    const LuaFunction received = LuaFunction::Global("Received");

    const auto read = [&](const char* reader) {
        // The server writes on its own thread, since the LuaSocket reader blocks this one until
        // the stream ends. The thread is joined when the read returns.
        const std::jthread server([&] { listener.Accept().Write(stream); });
        Lua::Call(LuaFunction::Global(reader), listener.Port());
        client.StepUntil([&] { return Lua::Invoke<int>(received) == Frames; });
    };
    const auto [ours, reference] =
        Race([&] { read("ReadWithConnection"); }, [&] { read("ReadWithLuaSocket"); }, 5);
    ReportRatio("500,000 frames to a Lua callback", ours, "a LuaSocket loop", reference, 1);
}

}  // namespace
}  // namespace qel::bench
