#pragma once

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace siege {

/// Serves the files below a directory over HTTP, on loopback only, for as long as it lives.
class WebServer {
public:
    /// Port 0 takes a free one. Throws when the directory or the port cannot be had.
    WebServer(const std::string& directory, int port);
    ~WebServer();

    /// "http://127.0.0.1:<port>/"
    std::string Url() const;

private:
    std::unique_ptr<httplib::Server> _server;
    int _port;
    std::thread _thread;
};

}  // namespace siege
