#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::test {

/// One end of a TCP connection, or a listener, on loopback. Calls block, and fail after a minute.
class LoopbackSocket {
public:
    /// With a backlog of 0 it takes one connection, and leaves further ones unanswered until that is
    /// accepted.
    static LoopbackSocket Listen(bool ipv6 = false, int backlog = 4096);
    static LoopbackSocket Connect(uint16_t port);

    LoopbackSocket(LoopbackSocket&& other) noexcept;
    ~LoopbackSocket() { Close(); }

    uint16_t Port() const;
    bool IsReadable() const;
    LoopbackSocket Accept() const;

    /// False when the peer is gone.
    bool Write(std::string_view bytes) const;

    /// Fewer than `count` bytes only at the end of the stream.
    std::string Read(size_t count) const;

    /// Whatever arrives next. Empty when the peer is gone.
    std::string ReadSome() const;

    /// From any thread: ends the calls that wait on this socket.
    void ShutDown() const;

    /// Makes the close an abrupt one.
    void ResetOnClose() const;
    void Close();

private:
    explicit LoopbackSocket(int descriptor);

    int _descriptor;
};

/// A loopback port on which connecting never completes, because its backlog is full.
class CloggedPort {
public:
    uint16_t Port() const { return _listener.Port(); }

private:
    LoopbackSocket _listener = LoopbackSocket::Listen(false, 0);
    LoopbackSocket _filler = LoopbackSocket::Connect(_listener.Port());
};

/// A frame as the game server sends it.
std::string ServerFrame(uint16_t type, uint32_t sequenceF, uint32_t sequenceB, std::string_view body);

}  // namespace qel::test
