#pragma once

#include "support/loopback.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qel::test {

/// An HTTP server on loopback whose answers a test writes byte by byte, so that they can be wrong.
class ScriptedServer {
public:
    struct Request {
        std::string Method;
        std::string Target;  ///< The path and the query.
        std::string Head;
        std::string Body;
    };

    /// The line to one client. It stays open for further requests unless the script ends it.
    class Peer {
    public:
        explicit Peer(const LoopbackSocket& socket) : _socket(socket) {}

        /// False when the client has gone.
        bool Send(std::string_view bytes);

        /// A whole answer. `status` is such as "200 OK"; each line of `headers` ends in "\r\n".
        void Answer(std::string_view status, std::string_view body = "", std::string_view headers = "");

        /// The head of an answer that announces `length` bytes.
        void Announce(uint64_t length, std::string_view status = "200 OK", std::string_view headers = "");

        void Close() { _open = false; }
        void Reset();

    private:
        friend class ScriptedServer;
        const LoopbackSocket& _socket;
        bool _open = true;
    };

    /// Runs on the thread of its connection.
    using Script = std::function<void(Peer&)>;

    ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;
    ~ScriptedServer();

    /// "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path = "") const;

    /// These give the URL. A path with no script is answered with 404.
    std::string On(const std::string& path, Script script);
    std::string Serve(const std::string& path, std::string body);

    /// Like Serve, but the second half of the body is held back until Open(path).
    std::string ServeHeld(const std::string& path, std::string body);

    /// For scripts: waits until the gate has been opened or the server ends.
    void WaitAt(const std::string& gate);
    void Open(const std::string& gate);

    /// In the order of their arrival.
    std::vector<Request> Requests() const;
    std::vector<std::string> Targets() const;
    int Connections() const;

private:
    void Accept();
    void Talk(LoopbackSocket& socket);
    Script Record(Request request);

    const LoopbackSocket _listener = LoopbackSocket::Listen();
    mutable std::mutex _mutex;
    std::condition_variable _gateOpened;
    std::map<std::string, Script> _scripts;
    std::set<std::string> _openGates;
    std::vector<Request> _requests;
    std::list<LoopbackSocket> _sockets;
    std::vector<std::thread> _talkers;
    bool _ending = false;
    std::thread _acceptor;
};

}  // namespace qel::test
