#include "support/scripted_server.h"

#include "engine/base/failure.h"
#include "engine/base/text.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

namespace qel::test {
namespace {

/// The thread sanitizer inspects all of a buffer before the first byte leaves.
constexpr size_t SendSize = 1 << 20;

sockaddr_in Loopback(int port) {
    return {AF_INET, htons(static_cast<uint16_t>(port)), {htonl(INADDR_LOOPBACK)}};
}

int NewSocket() {
    return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

/// Gives the port that the system chose.
int Listen(int listener, int backlog) {
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(listener, generic, size) || listen(listener, backlog) || getsockname(listener, generic, &size)) {
        throw Failure("cannot listen on loopback: {}", std::generic_category().message(errno));
    }
    return ntohs(address.sin_port);
}

bool ReceiveMore(int socket, std::string& bytes) {
    char buffer[16384];
    const ssize_t count = recv(socket, buffer, sizeof buffer, 0);
    if (count > 0) bytes.append(buffer, count);
    return count > 0;
}

std::optional<ScriptedServer::Request> ReadRequest(int socket) {
    std::string bytes;
    while (!Text::Contains(bytes, "\r\n\r\n")) {
        if (!ReceiveMore(socket, bytes)) return std::nullopt;
    }
    const std::string head = bytes.substr(0, bytes.find("\r\n\r\n") + 4);
    constexpr std::string_view Length = "Content-Length: ";
    const size_t at = head.find(Length);
    const size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + Length.size()));
    while (bytes.size() < head.size() + length) {
        if (!ReceiveMore(socket, bytes)) return std::nullopt;
    }
    const auto words = Text::Split(head, " ");
    return {{std::string(words.at(0)), std::string(words.at(1)), head, bytes.substr(head.size())}};
}

}  // namespace

bool ScriptedServer::Peer::Send(std::string_view bytes) {
    while (_open && !bytes.empty()) {
        const ssize_t sent = send(_socket, bytes.data(), std::min(bytes.size(), SendSize), MSG_NOSIGNAL);
        _open = sent > 0;
        if (_open) bytes.remove_prefix(sent);
    }
    return _open;
}

void ScriptedServer::Peer::Answer(std::string_view status, std::string_view body, std::string_view headers) {
    Announce(body.size(), status, headers);
    Send(body);
}

void ScriptedServer::Peer::Announce(uint64_t length, std::string_view status, std::string_view headers) {
    Send(fmt::format("HTTP/1.1 {}\r\nContent-Length: {}\r\n{}\r\n", status, length, headers));
}

void ScriptedServer::Peer::Reset() {
    const linger none = {1, 0};
    setsockopt(_socket, SOL_SOCKET, SO_LINGER, &none, sizeof none);
    Close();
}

ScriptedServer::ScriptedServer()
    : _listener(NewSocket()), _port(Listen(_listener, SOMAXCONN)), _acceptor([this] { Accept(); }) {}

ScriptedServer::~ScriptedServer() {
    shutdown(_listener, SHUT_RDWR);
    _acceptor.join();
    close(_listener);
    {
        std::lock_guard lock(_mutex);
        _ending = true;
        for (const int socket : _sockets) shutdown(socket, SHUT_RDWR);
    }
    _gateOpened.notify_all();
    for (std::thread& talker : _talkers) talker.join();
}

std::string ScriptedServer::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", _port, path);
}

std::string ScriptedServer::On(const std::string& path, Script script) {
    std::lock_guard lock(_mutex);
    _scripts[path] = std::move(script);
    return Url(path);
}

std::string ScriptedServer::Serve(const std::string& path, std::string body) {
    // Shared, because a script is copied for each request.
    const auto bytes = std::make_shared<const std::string>(std::move(body));
    return On(path, [bytes](Peer& peer) { peer.Answer("200 OK", *bytes); });
}

std::string ScriptedServer::ServeHeld(const std::string& path, std::string body) {
    return On(path, [this, path, body = std::move(body)](Peer& peer) {
        peer.Announce(body.size());
        peer.Send(body.substr(0, body.size() / 2));
        WaitAt(path);
        peer.Send(body.substr(body.size() / 2));
    });
}

void ScriptedServer::WaitAt(const std::string& gate) {
    std::unique_lock lock(_mutex);
    _gateOpened.wait(lock, [&] { return _ending || _openGates.contains(gate); });
}

void ScriptedServer::Open(const std::string& gate) {
    std::lock_guard lock(_mutex);
    _openGates.insert(gate);
    _gateOpened.notify_all();
}

std::vector<ScriptedServer::Request> ScriptedServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::vector<std::string> ScriptedServer::Targets() const {
    std::vector<std::string> targets;
    for (const Request& request : Requests()) targets.push_back(request.Target);
    return targets;
}

int ScriptedServer::Connections() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_talkers.size());
}

void ScriptedServer::Accept() {
    for (int socket; (socket = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        const int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard lock(_mutex);
        _sockets.insert(socket);
        _talkers.emplace_back([this, socket] { Talk(socket); });
    }
}

void ScriptedServer::Talk(int socket) {
    for (Peer peer(socket); peer._open;) {
        std::optional<Request> request = ReadRequest(socket);
        if (!request) break;
        Record(std::move(*request))(peer);
    }
    std::lock_guard lock(_mutex);
    _sockets.erase(socket);
    close(socket);
}

ScriptedServer::Script ScriptedServer::Record(Request request) {
    std::lock_guard lock(_mutex);
    const auto script = _scripts.find(request.Target.substr(0, request.Target.find('?')));
    _requests.push_back(std::move(request));
    if (script != _scripts.end()) return script->second;
    return [](Peer& peer) { peer.Answer("404 Not Found", "There is nothing here."); };
}

CloggedPort::CloggedPort() : _listener(NewSocket()), _filler(NewSocket()), _port(Listen(_listener, 0)) {
    const sockaddr_in address = Loopback(_port);
    if (connect(_filler, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw Failure("cannot fill the backlog: {}", std::generic_category().message(errno));
    }
}

CloggedPort::~CloggedPort() {
    close(_filler);
    close(_listener);
}

}  // namespace qel::test
