#pragma once

#include "engine/base/failure.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// A failure of the system's socket layer.
class SocketFailure : public Failure {
public:
    SocketFailure(std::string kind, int code, std::string_view message)
        : Failure("{}", message), Kind(std::move(kind)), Code(code) {}

    std::string Kind;  ///< Such as "ECONNREFUSED".
    int Code;
};

struct IpAddress {
    bool IsV6 = false;
    std::string Text;
};

/// A TCP client whose waits can all be ended from another thread. One thread may read while another writes.
/// What the network does wrong throws a SocketFailure.
class TcpSocket {
public:
    using Milliseconds = std::chrono::milliseconds;

    TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;
    ~TcpSocket();

    /// From any thread: every wait ends now, and no later one begins.
    void Interrupt();

    /// Empty when interrupted.
    std::vector<IpAddress> Resolve(const std::string& host);

    /// False when the time ran out, or when interrupted.
    bool Connect(const IpAddress& address, uint16_t port, Milliseconds timeout, int receiveBufferSize,
                 int sendBufferSize);

    /// Waits for bytes. Gives 0 at the end of the stream, or when interrupted.
    size_t Read(char* buffer, size_t capacity);

    /// Writes as much of the two pieces as there is room for, perhaps nothing, without waiting.
    size_t WriteSome(std::string_view first, std::string_view second);
    void WaitForRoom(Milliseconds longest);

    /// Tells the peer that the connection is over.
    void ShutDown();

    /// False when interrupted.
    bool Sleep(Milliseconds time);

private:
    enum class Wakening { Ready, TimedOut, Interrupted };
    Wakening WaitFor(short events, std::optional<Milliseconds> longest);

    int _interruption;
    int _socket = -1;
};

}  // namespace qel
