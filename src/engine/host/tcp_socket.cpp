/*
 * Runs a TCP client on a non-blocking socket, with each wait going through one poll that also
 * watches an eventfd. Interrupt makes that eventfd readable for good, which ends the current waits
 * and those to come. A caller resolves a name, connects to one of the addresses, then reads and
 * writes; WriteSome does not wait itself and is paired with WaitForRoom. Errors of the network
 * leave as a SocketFailure with the symbolic name of their code.
 */
#include "engine/host/tcp_socket.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>

namespace qel {
namespace {

using namespace std::chrono_literals;
using AddressList = std::unique_ptr<addrinfo, void (*)(addrinfo*)>;

// The default argument is evaluated at the call, so errno has to be still untouched by other calls
// there.
[[noreturn]] void Fail(int code = errno) {
    const std::string message = std::generic_category().message(code);
    // These come from a fault in this process, not from the network.
    if (code == EBADF || code == ENOTSOCK || code == EFAULT || code == ENOMEM) throw Failure("{}", message);
    const char* kind = strerrorname_np(code);
    throw SocketFailure(kind ? kind : "UNKNOWN", code, message);
}

AddressList LookUp(const std::string& host, uint16_t port, int flags) {
    const addrinfo hints = {.ai_flags = flags, .ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    // The C interface would stop at an embedded null and look up a shorter, different name. Such a
    // host counts as unknown without asking the resolver.
    const bool whole = host.find('\0') == std::string::npos;
    const int code =
        whole ? getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &first) : EAI_NONAME;
    if (code == 0) return {first, freeaddrinfo};
    const char* kind = code == EAI_NONAME ? "EAI_NONAME" : code == EAI_AGAIN ? "EAI_AGAIN" : "EAI_FAIL";
    throw SocketFailure(kind, code, gai_strerror(code));
}

std::vector<IpAddress> AddressesOf(const std::string& host, int flags) {
    std::vector<IpAddress> addresses;
    const AddressList list = LookUp(host, 0, flags);
    for (const addrinfo* entry = list.get(); entry; entry = entry->ai_next) {
        // Numeric text keeps the scope of a link-local IPv6 address, as in "fe80::1%eth0", which
        // LookUp accepts again in Connect.
        char text[NI_MAXHOST];
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) !=
            0)
            continue;
        addresses.push_back({entry->ai_family == AF_INET6, text});
    }
    return addresses;
}

/// What a look-up thread leaves behind. It is copied out, so that the two threads share no exception.
struct Answer {
    std::vector<IpAddress> Addresses;
    std::string Kind, Message;
    // 0 means success; the resolver's error codes are all different from 0.
    int Code = 0;
};

Answer AskResolver(const std::string& host) {
    try {
        return {AddressesOf(host, 0)};
    } catch (const SocketFailure& failure) {
        return {{}, failure.Kind, failure.what(), failure.Code};
    }
}

}  // namespace

TcpSocket::TcpSocket() : _interruption(eventfd(0, EFD_CLOEXEC)) {
    if (_interruption < 0) Fail();
}

TcpSocket::~TcpSocket() {
    if (_socket >= 0) close(_socket);
    close(_interruption);
}

void TcpSocket::Interrupt() {
    // Nothing reads the counter back, so it stays above 0 and later waits end at once.
    eventfd_write(_interruption, 1);
}

std::vector<IpAddress> TcpSocket::Resolve(const std::string& host) {
    try {
        // A literal address is converted on the spot, with no thread and no query to a name
        // server.
        return AddressesOf(host, AI_NUMERICHOST);
    } catch (const SocketFailure&) {
        // It is a name, then.
    }
    // The system's resolver cannot be interrupted. It gets a thread that shares nothing but its answer, and
    // that is left to end by itself when nobody waits for that any more.
    std::packaged_task<Answer()> task([host] { return AskResolver(host); });
    std::future<Answer> pending = task.get_future();
    std::thread resolver(std::move(task));
    while (pending.wait_for(2ms) != std::future_status::ready) {
        // A wait of no length only asks whether Interrupt was called, so an interruption is
        // noticed after about 2 ms.
        if (Sleep(0ms)) continue;
        resolver.detach();
        return {};
    }
    resolver.join();
    const Answer answer = pending.get();
    if (answer.Code != 0) throw SocketFailure(answer.Kind, answer.Code, answer.Message);
    return answer.Addresses;
}

bool TcpSocket::Connect(const IpAddress& address, uint16_t port, Milliseconds timeout, int receiveBufferSize,
                        int sendBufferSize) {
    const AddressList target = LookUp(address.Text, port, AI_NUMERICHOST);
    _socket = socket(target->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_socket < 0) Fail();
    // The buffers are sized before connecting, because TCP settles its window scaling in the
    // handshake.
    setsockopt(_socket, SOL_SOCKET, SO_RCVBUF, &receiveBufferSize, sizeof receiveBufferSize);
    setsockopt(_socket, SOL_SOCKET, SO_SNDBUF, &sendBufferSize, sizeof sendBufferSize);
    if (connect(_socket, target->ai_addr, target->ai_addrlen) != 0 && errno != EINPROGRESS) Fail();
    // On a timeout or an interruption the socket stays open until the destructor closes it.
    if (WaitFor(POLLOUT, timeout) != Wakening::Ready) return false;

    int code = 0;
    socklen_t size = sizeof code;
    // A refused connection also makes the socket ready. Only SO_ERROR tells success from failure,
    // and its code becomes, for example, "ECONNREFUSED".
    if (getsockopt(_socket, SOL_SOCKET, SO_ERROR, &code, &size) != 0) Fail();
    if (code != 0) Fail(code);
    return true;
}

size_t TcpSocket::Read(char* buffer, size_t capacity) {
    while (WaitFor(POLLIN, std::nullopt) == Wakening::Ready) {
        const ssize_t count = recv(_socket, buffer, capacity, 0);
        if (count >= 0) return static_cast<size_t>(count);
        // Readiness can turn out to be stale; the loop then waits again instead of reporting an
        // end of stream.
        if (errno != EAGAIN && errno != EINTR) Fail();
    }
    return 0;
}

size_t TcpSocket::WriteSome(std::string_view first, std::string_view second) {
    iovec pieces[] = {{const_cast<char*>(first.data()), first.size()},
                      {const_cast<char*>(second.data()), second.size()}};
    const msghdr message = {.msg_iov = pieces, .msg_iovlen = 2};
    // Both pieces go out in one call. With pieces of 10 and 100 bytes, a result of 30 means that
    // the first and 20 bytes of the second were taken. MSG_NOSIGNAL turns the SIGPIPE of a closed
    // connection into an error code.
    const ssize_t count = sendmsg(_socket, &message, MSG_NOSIGNAL);
    if (count < 0 && errno != EAGAIN && errno != EINTR) Fail();
    return static_cast<size_t>(std::max<ssize_t>(count, 0));
}

void TcpSocket::WaitForRoom(Milliseconds longest) {
    WaitFor(POLLOUT, longest);
}

void TcpSocket::ShutDown() {
    shutdown(_socket, SHUT_RDWR);
}

bool TcpSocket::Sleep(Milliseconds time) {
    return WaitFor(0, time) != Wakening::Interrupted;
}

TcpSocket::Wakening TcpSocket::WaitFor(short events, std::optional<Milliseconds> longest) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + longest.value_or(0ms);
    for (;;) {
        // Taken anew after each signal, so that signals do not lengthen the wait. Rounding up
        // keeps it from ending early: 69.8 ms left polls for 70.
        const int64_t left = std::chrono::ceil<Milliseconds>(deadline - Clock::now()).count();
        // Poll skips a negative descriptor, which leaves the interruption alone to end a Sleep.
        pollfd watched[] = {{_interruption, POLLIN}, {events ? _socket : -1, events}};
        const int ready =
            poll(watched, 2, longest ? static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX)) : -1);
        // The interruption wins when the socket is ready too.
        if (ready > 0) return watched[0].revents ? Wakening::Interrupted : Wakening::Ready;
        if (ready == 0) return Wakening::TimedOut;
        if (errno != EINTR) Fail();
    }
}

}  // namespace qel
