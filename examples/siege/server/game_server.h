#pragma once

#include <cstdint>
#include <memory>

namespace siege {

/// The sample's game server, on a free loopback port and a thread of its own. A player logs in by name and
/// recruits soldiers; the army is remembered from one connection to the next. src/protocol.lua lists the
/// messages.
class GameServer {
public:
    GameServer();
    ~GameServer();

    uint16_t Port() const;

private:
    struct Service;
    std::unique_ptr<Service> _service;
};

}  // namespace siege
