/*
 * Wraps blocking TCP sockets in an object that owns its descriptor, with -1 for none. Listen,
 * Connect and Accept pass a new descriptor to the private constructor, which rejects a failed one
 * and sets the options. Errors while setting up or in Read throw a Failure, whereas Write and
 * ReadSome report them through their results.
 */
#include "support/loopback.h"

#include "engine/base/bytes.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <utility>

namespace qel::test {
namespace {

// Must wrap the call directly, because errno holds its error only until another call changes it.
int Check(int result, const char* call) {
    if (result < 0) throw Failure("{} failed: {}", call, std::generic_category().message(errno));
    return result;
}

// Port and address are stored in network byte order. Port 0 lets the system choose a free one.
sockaddr_in LoopbackAddress(uint16_t port) {
    return {AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
}

}  // namespace

LoopbackSocket::LoopbackSocket(int descriptor) : _descriptor(Check(descriptor, "opening a socket")) {
    // The limits also cover accepting and connecting, so a stuck test fails instead of hanging.
    const timeval minute = {60, 0};
    const int on = 1;
    setsockopt(_descriptor, SOL_SOCKET, SO_RCVTIMEO, &minute, sizeof minute);
    setsockopt(_descriptor, SOL_SOCKET, SO_SNDTIMEO, &minute, sizeof minute);
    // Small writes leave at once instead of waiting for earlier ones to be acknowledged.
    setsockopt(_descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
LoopbackSocket::LoopbackSocket(LoopbackSocket&& other) noexcept
    : _descriptor(std::exchange(other._descriptor, -1)) {}

LoopbackSocket LoopbackSocket::Listen(bool ipv6, int backlog) {
    LoopbackSocket listener(socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in v4 = LoopbackAddress(0);
    const sockaddr_in6 v6 = {.sin6_family = AF_INET6, .sin6_addr = in6addr_loopback};
    const auto* address =
        ipv6 ? reinterpret_cast<const sockaddr*>(&v6) : reinterpret_cast<const sockaddr*>(&v4);
    // `listener` already owns the descriptor, so it is closed if this or the next call throws.
    Check(bind(listener._descriptor, address, ipv6 ? sizeof v6 : sizeof v4), "bind");
    Check(listen(listener._descriptor, backlog), "listen");
    return listener;
}

LoopbackSocket LoopbackSocket::Connect(uint16_t port) {
    LoopbackSocket client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = LoopbackAddress(port);
    Check(connect(client._descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address),
          "connect");
    return client;
}

uint16_t LoopbackSocket::Port() const {
    // The port lies at the same place in both families.
    sockaddr_in6 address{};
    socklen_t size = sizeof address;
    Check(getsockname(_descriptor, reinterpret_cast<sockaddr*>(&address), &size), "getsockname");
    return ntohs(address.sin6_port);
}

bool LoopbackSocket::IsReadable() const {
    pollfd watched = {_descriptor, POLLIN};
    // The timeout of 0 makes this a glance, not a wait. A closed or broken connection counts as
    // readable too, as does a listener with a connection to accept.
    return poll(&watched, 1, 0) > 0;
}

LoopbackSocket LoopbackSocket::Accept() const {
    return LoopbackSocket(accept4(_descriptor, nullptr, nullptr, SOCK_CLOEXEC));
}

bool LoopbackSocket::Write(std::string_view bytes) const {
    // The thread sanitizer inspects all of a buffer before the first byte leaves.
    constexpr size_t SendSize = 1 << 20;
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, a peer that has gone would raise SIGPIPE and end the process. A
        // send may take only part of the bytes, hence the loop.
        const ssize_t sent = send(_descriptor, bytes.data(), std::min(bytes.size(), SendSize), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(sent);
    }
    return true;
}

std::string LoopbackSocket::Read(size_t count) const {
    std::string bytes(count, 0);
    bytes.resize(Check(static_cast<int>(recv(_descriptor, bytes.data(), count, MSG_WAITALL)), "recv"));
    return bytes;
}

std::string LoopbackSocket::ReadSome() const {
    char buffer[16384];
    const ssize_t count = recv(_descriptor, buffer, sizeof buffer, 0);
    // An error gives -1, which becomes 0, so a reset or a timeout also reads as empty.
    return std::string(buffer, std::max<ssize_t>(count, 0));
}

void LoopbackSocket::ShutDown() const {
    // The descriptor stays open, so its number cannot be reused while another thread still waits
    // on it.
    shutdown(_descriptor, SHUT_RDWR);
}

void LoopbackSocket::ResetOnClose() const {
    // Lingering for zero seconds makes the close discard unsent data and reset the connection.
    const linger none = {1, 0};
    setsockopt(_descriptor, SOL_SOCKET, SO_LINGER, &none, sizeof none);
}

void LoopbackSocket::Close() {
    // The exchange makes a second call do nothing, such as the destructor's after an explicit
    // Close.
    if (_descriptor >= 0) close(std::exchange(_descriptor, -1));
}

std::string ServerFrame(uint16_t type, uint32_t sequenceF, uint32_t sequenceB, std::string_view body) {
    ByteWriter frame;
    // The length counts the body alone: a body of 3 bytes gives 3, without the fields that follow
    // here.
    frame.Write(static_cast<uint32_t>(body.size()));
    frame.Write(type);
    frame.Write(sequenceF);
    frame.Write(sequenceB);
    return frame.Bytes.append(body);
}

}  // namespace qel::test
