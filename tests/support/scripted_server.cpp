/*
 * Serves HTTP on loopback by running a script chosen by the request's path. One thread accepts
 * connections, and each connection gets a talker thread that reads requests, records them and runs
 * their scripts until the peer closes. `_mutex` guards the scripts, requests, gates and the lists
 * of sockets and threads, but is not held while a script runs. Gates let a test stop a script
 * midway and release it with Open.
 */
#include "support/scripted_server.h"

#include "engine/base/failure.h"
#include "engine/base/text.h"

#include <optional>

namespace qel::test {
namespace {

bool ReceiveMore(const LoopbackSocket& socket, std::string& bytes) {
    const std::string more = socket.ReadSome();
    bytes += more;
    return !more.empty();
}

// Gives nothing when the peer leaves before the request is whole.
std::optional<ScriptedServer::Request> ReadRequest(const LoopbackSocket& socket) {
    std::string bytes;
    while (!Text::Contains(bytes, "\r\n\r\n")) {
        if (!ReceiveMore(socket, bytes)) return std::nullopt;
    }
    const std::string head = bytes.substr(0, bytes.find("\r\n\r\n") + 4);
    constexpr std::string_view Length = "Content-Length: ";
    const size_t at = head.find(Length);
    // Without the header the body counts as empty. The name has to be spelled exactly as above,
    // capitals included.
    const size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + Length.size()));
    while (bytes.size() < head.size() + length) {
        if (!ReceiveMore(socket, bytes)) return std::nullopt;
    }
    // From "GET /a HTTP/1.1" this takes "GET" and "/a".
    const auto words = Text::Split(head, " ");
    return {{std::string(words.at(0)), std::string(words.at(1)), head, bytes.substr(head.size())}};
}

}  // namespace

bool ScriptedServer::Peer::Send(std::string_view bytes) {
    // After one failed write the peer stays closed: later sends are skipped, and Talk leaves its
    // loop.
    _open = _open && _socket.Write(bytes);
    return _open;
}

void ScriptedServer::Peer::Answer(std::string_view status, std::string_view body, std::string_view headers) {
    Announce(body.size(), status, headers);
    Send(body);
}

void ScriptedServer::Peer::Announce(uint64_t length, std::string_view status, std::string_view headers) {
    // Each of the `headers` has to end in "\r\n", because the blank line that ends the head
    // follows directly.
    Send(fmt::format("HTTP/1.1 {}\r\nContent-Length: {}\r\n{}\r\n", status, length, headers));
}

void ScriptedServer::Peer::Reset() {
    // Has to precede the close, which it turns into a reset.
    _socket.ResetOnClose();
    Close();
}

ScriptedServer::ScriptedServer() : _acceptor([this] { Accept(); }) {}

ScriptedServer::~ScriptedServer() {
    {
        std::lock_guard lock(_mutex);
        // Set before the listener shuts down, so that the acceptor, woken by the failure, finds it
        // and returns.
        _ending = true;
    }
    _listener.ShutDown();
    // Once the acceptor is gone, no more sockets or talkers are added.
    _acceptor.join();
    {
        std::lock_guard lock(_mutex);
        // Ends the reads and writes in which talkers may be blocked. The notification below frees
        // those held at a gate.
        for (const LoopbackSocket& socket : _sockets) socket.ShutDown();
    }
    _gateOpened.notify_all();
    // Joined without the lock, which the talkers need in order to finish.
    for (std::thread& talker : _talkers) talker.join();
}

std::string ScriptedServer::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", _listener.Port(), path);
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
        // The full length is announced, but only half is sent before the gate: of 5 bytes, 2 go
        // now and 3 later.
        peer.Send(body.substr(0, body.size() / 2));
        WaitAt(path);
        peer.Send(body.substr(body.size() / 2));
    });
}

void ScriptedServer::WaitAt(const std::string& gate) {
    std::unique_lock lock(_mutex);
    // A gate stays open, so opening it before a script arrives works too. The server's end also
    // releases the wait.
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
    // Counts all connections so far, since finished talkers stay in the list.
    return static_cast<int>(_talkers.size());
}

void ScriptedServer::Accept() {
    for (;;) {
        try {
            LoopbackSocket accepted = _listener.Accept();
            // Locked only after accepting, so that waiting for a connection does not block the
            // other methods.
            std::lock_guard lock(_mutex);
            _talkers.emplace_back(
                [this, &socket = _sockets.emplace_back(std::move(accepted))] { Talk(socket); });
        } catch (const Failure&) {
            // Accepting also fails after a quiet minute.
            std::lock_guard lock(_mutex);
            if (_ending) return;
        }
    }
}

void ScriptedServer::Talk(LoopbackSocket& socket) {
    for (Peer peer(socket); peer._open;) {
        std::optional<Request> request = ReadRequest(socket);
        if (!request) break;
        // Record returns a copy of the script, so it can run unlocked and call WaitAt, which takes
        // the lock itself.
        Record(std::move(*request))(peer);
    }
    // The destructor shuts sockets down under the same lock, so it cannot hit a descriptor that is
    // just being closed.
    std::lock_guard lock(_mutex);
    socket.Close();
}

ScriptedServer::Script ScriptedServer::Record(Request request) {
    std::lock_guard lock(_mutex);
    // The query is cut off: "/a?x=1" finds the script of "/a". The lookup comes first because the
    // next line moves the request away.
    const auto script = _scripts.find(request.Target.substr(0, request.Target.find('?')));
    _requests.push_back(std::move(request));
    if (script != _scripts.end()) return script->second;
    return [](Peer& peer) { peer.Answer("404 Not Found", "There is nothing here."); };
}

}  // namespace qel::test
