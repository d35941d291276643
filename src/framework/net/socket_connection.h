#pragma once

#include "engine/base/delegate.h"
#include "engine/world/component.h"
#include "framework/net/server_link.h"

namespace qel {

/// A TCP connection to the game server, on a scene object of its own. Nothing here waits for the network, and
/// the callbacks run in the frame's update, in the order in which things happened. A restart leaves it open.
class SocketConnection final : public Component {
public:
    Delegate<SocketConnection*> OnSocketConnected, OnSendTimedout, OnConnectTimedout, OnSocketDisconnected;
    Delegate<SocketConnection*, const std::string& /*text*/> OnSocketError;
    Delegate<SocketConnection*, uint16_t /*type*/, uint32_t /*sequence f*/, uint32_t /*sequence b*/,
             const std::string& /*body*/>
        OnSocketMessage;

    /// In seconds, for the next connect.
    int32_t ConnectionTimeout = 0;

    static SocketConnection& Create();

    /// Ends the current connection first. The first call sets both time-outs to their defaults, whatever they
    /// were. Throws once disposed.
    void Connect(std::string host, uint16_t port);

    /// Frames that have arrived but were not delivered are dropped. With `force`, Disconnected is raised even
    /// when no connection stood.
    void Disconnect(bool force = false);

    /// Disconnects, delivers nothing more and destroys the scene object.
    void Dispose();

    /// 1, 2, 3... and never 0.
    uint32_t NextSequence() { return std::max(++_sendSequencef, 1u); }

    /// Without a connection these three do nothing.
    void Send(uint16_t type, uint32_t sequencef, std::string body);
    void ResumeSend();
    void CancelCurrentSend();

    /// In milliseconds, for one frame.
    int32_t SendTimeout() const { return _state.SendTimeout; }
    void SetSendTimeout(int32_t milliseconds) { _state.SendTimeout = milliseconds; }

    const std::string& Host() const { return _host; }
    uint16_t Port() const { return _port; }
    bool IsSocketConnected() const { return _link && _link->IsConnected(); }
    bool IsClosed() const { return _state.IsClosed; }
    bool IsDisposed() const { return _isDisposed; }
    float LastSendTime() const { return _state.LastSendTime; }
    float LastReceiveTime() const { return _state.LastReceiveTime; }

private:
    void Update() override;
    void OnDestroy() override;

    void Init();
    void EndLink();
    void ProcessEvent(const NSEvent& event);

    ConnectionState _state;
    std::unique_ptr<ServerLink> _link;
    uint64_t _connects = 0;
    uint64_t _lastDroppedConnect = 0;
    std::string _host;
    uint16_t _port = 0;
    uint32_t _sendSequencef = 0;
    bool _isDisposed = false;
};

}  // namespace qel
