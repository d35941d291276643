/*
 * Checks SocketConnection against real sockets on the loopback interface, and the FrameReader by
 * itself. The connection works on threads of its own, while its events reach the scripts during
 * client frames. The tests therefore step the client until something shows, or hold the frames
 * back to let data pile up first. The fixture's script collects events as text in a Lua list, and
 * the test holds the server's end of the socket. Frames must arrive whole and in order however the
 * stream is cut, stalled, lost or replaced.
 */
#include "engine/base/files.h"
#include "engine/base/thread_pool.h"
#include "framework/net/frames.h"
#include "support/loopback.h"
#include "support/mutation.h"
#include "support/test_client.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <netinet/in.h>

#include <deque>
#include <thread>

namespace qel::test {
namespace {

using namespace std::string_literals;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Gives each test a client whose script can open a connection, and a listener for it to reach. A
// test calls Open for the server's end and then reads what happened with Events. The connection
// stays in the Lua global c, so that scripts run later can change its handlers.
class ConnectionThreads : public testing::Test {
protected:
    // Each Open makes a new list and the handlers keep their own, so a late event of an earlier
    // connection cannot land in the new one. note drops the first argument and joins the rest with
    // spaces.
    TestClient client{{.Files = {{"src/main.lua", R"(
        function Open(host, port)
            local own = {}
            events, c = own, SocketConnection.Create()
            local function note(name)
                return function(_, ...) own[#own + 1] = table.concat({name, ...}, ' ') end
            end
            c.OnSocketConnected, c.OnSocketDisconnected = note('up'), note('down')
            c.OnConnectTimedout, c.OnSendTimedout = note('no answer'), note('stuck')
            c.OnSocketError, c.OnSocketMessage = note('error'), SocketConnection.SocketMessage(note('frame'))
            c:Connect(host, port)
        end
        function main() end)"}}}};
    LoopbackSocket listener = LoopbackSocket::Listen();

    /// Gives the server's end, once the client knows that it is connected.
    LoopbackSocket Open() {
        // The "up" is taken here, so a test starts with an empty list.
        client.Run(fmt::format("Open('127.0.0.1', {})", listener.Port()));
        LoopbackSocket peer = listener.Accept();
        EXPECT_EQ(Events(1), "up");
        return peer;
    }

    /// Waits for at least that many, and takes them.
    std::string Events(int count) {
        // The list is emptied in place and not replaced, because the handlers hold on to this very
        // table. A count of 0 does not wait.
        client.StepUntil(fmt::format("#events >= {}", count));
        return client.Run(
            "local all = table.concat(events, '|') while table.remove(events) do end return all");
    }

    /// Without a frame, so that nothing is delivered meanwhile.
    void WaitUntilClosed() {
        while (client.Eval("c.IsClosed") == "false") std::this_thread::yield();
    }
};

TEST_F(ConnectionThreads, GivesTheSameFramesHoweverTheStreamIsCut) {
    // The values include the largest that 16 and 32 bits hold, which must not turn negative in
    // Lua. The last frame stops after 17 bytes and must give no event.
    const std::string stream = ServerFrame(1, 2, 3, "a\0b"s) + ServerFrame(65535, 4294967295, 0, "") +
                               ServerFrame(7, 0, 9, "last") + ServerFrame(8, 0, 0, "cut short").substr(0, 17);
    for (const size_t piece : {size_t{1}, size_t{5}, stream.size()}) {
        LoopbackSocket peer = Open();
        for (size_t at = 0; at < stream.size(); at += piece) {
            // Each piece is read before the next is written.
            client.Step();
            peer.Write(stream.substr(at, piece));
            // The Step before the write sets this piece's time apart from the last one's, and the
            // millisecond taken off lets a piece received at exactly Time.Now count.
            const std::string written = client.Eval("Time.Now - 0.001");
            client.StepUntil("c.LastReceiveTime > " + written);
        }
        peer.Close();
        // An empty text still leaves its separating space, hence the blank after the second
        // frame's 0.
        EXPECT_EQ(Events(4), "frame 1 2 3 a\0b|frame 65535 4294967295 0 |frame 7 0 9 last|down"s);
    }
}

/// An IPv6 address on loopback and its listener. Where there is no ::1, the IPv6 form of 127.0.0.1 takes the
/// same path through the client.
std::pair<std::string, LoopbackSocket> ListenForIpv6() {
    try {
        return {"::1", LoopbackSocket::Listen(true)};
    } catch (const Failure&) {
        return {"::ffff:127.0.0.1", LoopbackSocket::Listen()};
    }
}

TEST_F(ConnectionThreads, SendsFramesOverIpv6) {
    const auto [host, v6] = ListenForIpv6();
    client.Run(fmt::format("Open('{}', {})", host, v6.Port()));
    const LoopbackSocket peer = v6.Accept();
    EXPECT_EQ(Events(1), "up");
    client.Run("c:Send(0x0102, c:NextSequence(), 'hi'); c:Send(3, -2, '')");
    // Numbers are little-endian: four bytes for the length of the text alone, two for the type,
    // four for the sequence. So "hi" gives 2, 0x0102 gives \2\1, and -2 gives FE FF FF FF, in 12
    // and 10 bytes.
    EXPECT_EQ(peer.Read(22), "\2\0\0\0\2\1\1\0\0\0hi"s + "\0\0\0\0\3\0\xFE\xFF\xFF\xFF"s);
    // LastReceiveTime is -1 until something arrives, which is why other tests wait for it to reach
    // 0.
    EXPECT_EQ(client.Eval("c.SendTimeout, c.ConnectionTimeout, c.Host, c.LastReceiveTime"),
              "15000, 10, " + host + ", -1");
    EXPECT_THAT(client.TakeLog(), Contains("[SockentConnection] Connect InterNetworkV6"));
}

TEST_F(ConnectionThreads, AFailedConnectRaisesOneEvent) {
    // The temporary listener closes at the end of this statement, which leaves a port that refuses
    // connections.
    const uint16_t closedPort = LoopbackSocket::Listen().Port();
    client.Run(fmt::format("Open('127.0.0.1', {}); c:Send(1, 1, 'dropped')", closedPort));
    // The Send made before the connection was up adds no event of its own.
    EXPECT_EQ(Events(1), "error +ECONNREFUSED;111;Connection refused");

    // No name server is asked about a name that cannot exist.
    client.Run("c:Connect(('no name '):rep(40), 1)");
    EXPECT_THAT(Events(1), StartsWith("error +EAI_"));

    const CloggedPort full;
    client.Run(fmt::format("c.ConnectionTimeout = 1; c:Connect('127.0.0.1', {})", full.Port()));
    EXPECT_EQ(Events(1), "no answer");
    EXPECT_THAT(client.TakeLog(),
                Contains("[SockentConnection] connectcallback: Connect Timed out, timeout:1"));
    // An attempt that timed out is not connected, yet it does not count as closed.
    EXPECT_EQ(client.Eval("c.IsClosed, c.IsSocketConnected"), "false, false");

    // Quitting would outlast the test if it waited for this one.
    client.Run(fmt::format("c.ConnectionTimeout = 100000; c:Connect('127.0.0.1', {})", full.Port()));
}

TEST_F(ConnectionThreads, AScriptCallbackThatFailsIsLoggedUnderTheConnectionAndTheNextEventStillComes) {
    LoopbackSocket peer = Open();
    client.Run(R"(
        c.OnSocketMessage = SocketConnection.SocketMessage(function(_, type)
            if type == 1 then error("frame broke") end
            events[#events + 1] = "frame " .. type
        end)
        c.OnSocketDisconnected = function() gone = true error("loss broke") end)");
    peer.Write(ServerFrame(1, 0, 0, "a") + ServerFrame(2, 0, 0, "b"));
    // The handler failed on frame 1, and frame 2 must still be delivered.
    EXPECT_EQ(Events(1), "frame 2");
    peer.Close();
    client.StepUntil("gone");
    // Each failure reaches the scripts' error hook, and the log under the connection's tag, once.
    const std::vector<std::string> errors = client.TakeErrors();
    for (const char* failure : {"frame broke", "loss broke"}) {
        EXPECT_THAT(errors,
                    Contains(AllOf(HasSubstr("[SocketConnection]: [ERROR]"), HasSubstr(failure))).Times(1));
        EXPECT_THAT(errors, Contains(AllOf(StartsWith("LUA ERROR: "), HasSubstr(failure))).Times(1));
    }
}

TEST_F(ConnectionThreads, APeerThatStallsGetsAnIntactStream) {
    // A mebibyte is more than the socket buffers take while the peer reads nothing, so the send
    // stops partway.
    const std::string big = NSSendData{1, 1, std::string(1 << 20, 'x')}.Header() + std::string(1 << 20, 'x');
    const std::string small = NSSendData{2, 2, "next"}.Header() + "next";
    for (const char* resume : {"c:ResumeSend()", "c:CancelCurrentSend()"}) {
        const LoopbackSocket peer = Open();
        client.Run("c:Send(1, 1, ('x'):rep(2^20)); c.SendTimeout = 50");
        EXPECT_EQ(Events(1), "stuck");
        // Both calls must give the same bytes. Part of the big frame is already out, so cancelling
        // cannot drop the rest: the peer would take the next header for missing text.
        client.Run("c:Send(2, 2, 'next'); c.SendTimeout = 0; "s + resume);
        EXPECT_TRUE(peer.Read(big.size() + small.size()) == big + small) << resume;
    }
}

TEST_F(ConnectionThreads, FramesOutliveTheServersCloseButNotOurOwn) {
    const std::string frames =
        ServerFrame(1, 0, 0, "a") + ServerFrame(2, 0, 0, "b") + ServerFrame(3, 0, 0, "c");
    // The server's end is a temporary that closes right after writing, so the frames and the loss
    // are both waiting before the client runs a frame.
    Open().Write(frames);
    WaitUntilClosed();
    // With one event in the list the assert fails, so the first frame raises the error and the
    // later ones pass.
    client.Run("local note = c.OnSocketMessage; c.OnSocketMessage = function(...) note(...); assert(#events "
               "> 1, 'bad frame') end");
    EXPECT_EQ(Events(4), "frame 1 0 0 a|frame 2 0 0 b|frame 3 0 0 c|down");
    EXPECT_THAT(client.TakeErrors(),
                ElementsAre(AllOf(StartsWith("LUA ERROR: "), HasSubstr("bad frame")),
                            AllOf(HasSubstr("[SocketConnection]: [ERROR]"), HasSubstr("bad frame"))));

    const LoopbackSocket peer = Open();
    // All three frames may have been received by the time the first is handled, but after our own
    // Disconnect the other two must not be delivered.
    client.Run(
        "local note = c.OnSocketMessage; c.OnSocketMessage = function(...) note(...); c:Disconnect() end");
    peer.Write(frames);
    EXPECT_EQ(Events(2), "frame 1 0 0 a|down");
    // An empty read means that the peer sees the end of the stream.
    EXPECT_EQ(peer.Read(1), "");
}

TEST_F(ConnectionThreads, AReconnectStartsAFreshStreamAndReportsNoSecondLoss) {
    const LoopbackSocket first = Open();
    // Leaves an unfinished frame in the reader; its bytes must not be joined to the next
    // connection's stream.
    first.Write(ServerFrame(1, 0, 0, "half").substr(0, 16));
    client.StepUntil("c.LastReceiveTime >= 0");
    // The reconnect comes while one frame is partly sent and another is queued. Neither may show
    // up on the new connection, whose first ten bytes are checked below.
    client.Run("c:Send(1, 1, ('x'):rep(2^20)); c:Send(1, 2, 'never'); c:Connect(c.Host, c.Port)");
    LoopbackSocket second = listener.Accept();
    second.Write(ServerFrame(2, 0, 0, "whole"));
    EXPECT_EQ(Events(3), "down|up|frame 2 0 0 whole");
    client.Run("c:Send(5, 0, '')");
    EXPECT_EQ(second.Read(10), "\0\0\0\0\5\0\0\0\0\0"s);
    second.Close();
    // Connecting once the loss shows in IsSocketConnected must give "up" alone, without a "down"
    // for the stream that ended.
    client.StepUntil("not c.IsSocketConnected");
    client.Run("c:Connect(c.Host, c.Port)");
    EXPECT_EQ(Events(1), "up");
}

TEST_F(ConnectionThreads, AnOversizedFrameIsRefused) {
    const LoopbackSocket peer = Open();
    // The length reads 1 + 4 * 2^24 = 67108865, one over the limit. The ten zero bytes fill up the
    // rest of the header.
    peer.Write(ServerFrame(1, 0, 0, "fine") + "\1\0\0\4"s + std::string(10, 0));
    EXPECT_EQ(
        Events(3),
        "frame 1 0 0 fine|error the server announced a frame of 67108865 bytes; the limit is 67108864|down");
}

TEST_F(ConnectionThreads, OutlivesARestartAndAnswersOnceDisposed) {
    const LoopbackSocket peer = Open();
    // This handler belongs to the scripts that the restart discards, and the frame sent afterwards
    // must not reach it.
    client.Run("c.OnSocketMessage = function() error('the old scripts') end");
    client.Restart();
    // The restart cleared the global c, but the connection itself lives on and is looked up as an
    // object.
    client.Run("c = Object.FindOfType(SocketConnection)");
    peer.Write(ServerFrame(1, 0, 0, ""));
    client.StepUntil("c.LastReceiveTime >= 0");
    client.Step(5);
    EXPECT_EQ(client.Run("local was = c.IsSocketConnected; c:Dispose() return was"), "true");
    client.Step();
    // After Dispose these calls do nothing, so scripts may make them late. Connect and reading an
    // inherited member raise an error instead.
    EXPECT_EQ(client.Run("c:Dispose(); c:Send(1, 1, ''); c:Disconnect(true); c.OnSocketError = nil; return "
                         "c.IsDisposed, c:IsAlive()"),
              "true, false");
    EXPECT_THAT(client.ErrorOf("c:Connect('127.0.0.1', 1)"), HasSubstr("SockentConnection"));
    EXPECT_THAT(client.ErrorOf("return c.Transform"), HasSubstr("destroyed SocketConnection"));
}

TEST_F(ConnectionThreads, AStormLeavesNoThreadOrDescriptor) {
    // Each entry in these two directories is one thread or one open descriptor of this process.
    const auto resources = [] {
        return Files::List("/proc/self/task").size() + Files::List("/proc/self/fd").size();
    };
    // Workers left from earlier work would raise the count that the end is measured against and
    // could hide a leak.
    ThreadPool::Drain();
    const size_t before = resources();
    // Stir runs once a frame and picks one of eight places. act also serves as the event handler,
    // so connections are closed, reconnected or destroyed in the middle of their own callbacks.
    // The fixed seed repeats the sequence of rolls, though not the timing of the threads.
    client.Run(fmt::format("port = {}", listener.Port()) + R"(
        math.randomseed(5)
        all, delivered = {}, 0
        local function act(c)
            local roll = math.random(12)
            if c.IsDisposed then return
            elseif roll == 1 then c:Dispose()
            elseif roll == 2 then c:Disconnect(math.random(2) == 1)
            elseif roll == 3 then c:CancelCurrentSend()
            elseif roll <= 5 then c:Connect('127.0.0.1', port)
            elseif roll == 6 and math.random(4) == 1 then Object.DestroyNow(c.SceneObject)
            else c:Send(1, c:NextSequence(), ('x'):rep(math.random(30000))) end
        end
        function Stir()
            local i = math.random(8)
            if not all[i] or all[i].IsDisposed then
                local c = SocketConnection.Create()
                c.OnSocketConnected, c.OnSocketDisconnected, c.OnSocketError, c.OnSendTimedout = act, act, act, act
                c.OnSocketMessage = function() delivered = delivered + 1; act(c) end
                c:Connect('127.0.0.1', port)
                all[i] = c
            end
            act(all[i])
        end
        UpdateBeat:Add(Stir))");
    std::deque<LoopbackSocket> peers;
    // The peers read nothing, so large sends can stall, and dropping the oldest beyond six adds
    // closes from the server's side.
    client.StepUntil([&] {
        while (listener.IsReadable())
            peers.emplace_back(listener.Accept())
                .Write(ServerFrame(1, 0, 0, "a") + ServerFrame(2, 0, 0, "b"));
        while (peers.size() > 6) peers.pop_front();
        return client.Eval("delivered > 300") == "true";
    });
    // The server's ends are descriptors of this same process and must be gone before the count.
    peers.clear();
    // Stir is removed first, since it would replace the disposed connections with new ones.
    client.Run("UpdateBeat:Remove(Stir); for _, c in pairs(all) do c:Dispose() end");
    // Threads end some time after Dispose, so the count is polled and not checked once.
    client.StepUntil([&] { return resources() <= before; });
}

// Swapping a descriptor under its threads is a race by design, so this suite stays out of the thread
// sanitizer.
using BrokenSocket = ConnectionThreads;

TEST_F(BrokenSocket, RaisesOneErrorAndCanDropTheUnsentFrame) {
    const LoopbackSocket peer = Open();
    int descriptor = 0;
    // Tries descriptors upwards until one has the listener's port as its peer, which is the
    // client's end: the accepted socket sees the client's port there.
    for (sockaddr_in address{}; ntohs(address.sin_port) != listener.Port();) {
        socklen_t size = sizeof address;
        getpeername(++descriptor, reinterpret_cast<sockaddr*>(&address), &size);
    }
    int quiet[2];
    ASSERT_EQ(pipe(quiet), 0);
    // The copy keeps the connection open while its number points at a pipe. The pipe is empty and
    // its write end stays open, so it shows neither data nor an end, but sending on it fails.
    const int saved = dup(descriptor);
    dup2(quiet[0], descriptor);
    client.Run("c:Send(1, 1, 'lost'); c:Send(2, 0, '')");
    EXPECT_THAT(Events(1), StartsWith("error Socket operation on non-socket"));
    dup2(saved, descriptor);
    // No byte of 'lost' went out, so here the whole frame can be dropped, and the peer's stream
    // begins with the header of the second.
    client.Run("c:CancelCurrentSend()");
    EXPECT_EQ(peer.Read(10), "\0\0\0\0\2\0\0\0\0\0"s);
    client.Step(5);
    EXPECT_EQ(Events(0), "");
}

TEST(FrameReader, SurvivesAMutatedStream) {
    const std::string stream =
        ServerFrame(1, 2, 3, "first") + ServerFrame(4, 5, 6, "") + ServerFrame(7, 8, 9, "third");
    std::mt19937 random(6);
    for (int i = 0; i < 1000; ++i) {
        const std::string mutated = Mutate(stream, random);
        // Declared outside the try, so frames read before a failure are checked as well.
        std::vector<NSMessage> frames;
        try {
            FrameReader().Feed(mutated, frames);
        } catch (const Failure& failure) {
            EXPECT_THAT(failure.what(), HasSubstr("the limit is"));
        }
        std::string rebuilt;
        // Written out again, the frames must equal the start of the mutated bytes, which rules out
        // any that were invented, skipped or reordered.
        for (const NSMessage& f : frames)
            rebuilt += ServerFrame(f.Type, f.SequenceIDf, f.SequenceIDb, f.Data);
        EXPECT_TRUE(mutated.starts_with(rebuilt));
    }
}

}  // namespace
}  // namespace qel::test
