/*
 * Gives scripts one lasting object for a series of connects to the game server. Connect makes a
 * numbered ServerLink and gives it the shared ConnectionState; what happens on the link comes back
 * as events there, and Update takes them once a frame and turns them into callbacks. The numbers
 * let ProcessEvent tell the frames of a dropped connect from those of a later one. A callback may
 * call Disconnect or Dispose in the middle of a delivery, so _isDisposed and _lastDroppedConnect
 * are looked at again between deliveries.
 */
#include "framework/net/socket_connection.h"

#include "engine/reflect/lua_link.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "framework/core/qel_log.h"

namespace qel {
namespace {

/// While it lives, the scripts' errors are noted as well as reported; at its end they are logged under this
/// class. A script's error does not come back as an exception: it goes to the scripts' error hook.
class ScriptErrorsHeard {
public:
    ScriptErrorsHeard() {
        // Update's Deliver encloses those that ProcessEvent makes for single frames. The inner
        // object leaves _listener empty, and its destructor then touches neither the flag nor the
        // hook.
        if (std::exchange(_hearing, true)) return;  // one further out hears them already
        _listener = [this](const std::string& message, const std::string& stackTrace) {
            _errors.push_back(stackTrace.empty() ? message : message + "\n" + stackTrace);
        };
        Lua::ErrorRaised += _listener;
    }
    ScriptErrorsHeard(const ScriptErrorsHeard&) = delete;
    ScriptErrorsHeard& operator=(const ScriptErrorsHeard&) = delete;

    ~ScriptErrorsHeard() {
        if (!_listener) return;
        // Unhooked before the logging, so that no error can be added to _errors while the loop
        // walks it.
        Lua::ErrorRaised -= _listener;
        _hearing = false;
        for (const std::string& error : _errors) QelLog::LogErrorWithStack("SocketConnection", error);
    }

private:
    static inline bool _hearing = false;
    Delegate<const std::string&, const std::string&> _listener;
    std::vector<std::string> _errors;
};

/// A failure of a callback is logged, and the next event is delivered.
template <class Action>
void Deliver(Action action) {
    const ScriptErrorsHeard heard;
    try {
        action();
    } catch (const std::exception& failure) {
        QelLog::LogException("SocketConnection", failure);
    }
}

}  // namespace

SocketConnection& SocketConnection::Create() {
    return SceneObject::Create("SocketConnection").AddComponent<SocketConnection>();
}

void SocketConnection::Init() {
    _state.SendTimeout = 15'000;
    ConnectionTimeout = 10;
    _state.LastSendTime = _state.LastReceiveTime = -1;
    _state.Events.Start();
}

void SocketConnection::Connect(std::string host, uint16_t port) {
    if (_isDisposed) throw Failure("Cannot access a disposed object: SockentConnection");
    if (_connects++ == 0) Init();
    _host = std::move(host);
    _port = port;
    // The number has already moved on, but _lastDroppedConnect has not, so ProcessEvent still
    // delivers queued frames of the former connect.
    EndLink();
    try {
        _link = std::make_unique<ServerLink>(_state, _connects, _host, _port, ConnectionTimeout);
    } catch (const std::exception& failure) {
        return _state.OnError(failure);
    }
    Log::Message(fmt::format("[SockentConnection] GameConnect: {0}:{1}, GameConnect: connection created",
                             _host, _port));
}

void SocketConnection::Disconnect(bool force) {
    if (_isDisposed) return;
    // After the third connect this becomes 3: queued frames numbered 1 to 3 are dropped, and those
    // of the next connect, number 4, pass.
    _lastDroppedConnect = _connects;
    EndLink();
    if (force) _state.OnClosed();
}

void SocketConnection::EndLink() {
    if (!_link) return;
    const bool stood = _link->IsConnected();
    // Joins the link's threads, so none of them uses _state afterwards. That is why Dispose can
    // stop and empty the queue next.
    _link.reset();
    if (stood) Log::Message("[SockentConnection] stream dispose");
    Log::Message("[SockentConnection] _client dispose");
}

void SocketConnection::Dispose() {
    // Destroying the scene object leads to OnDestroy, which calls this again; the flag makes that
    // second call return at once.
    if (std::exchange(_isDisposed, true)) return;
    EndLink();
    _state.Events.Stop();
    _state.Events.Take();
    if (!IsEnding()) Destroy(&GetSceneObject());
}

void SocketConnection::Send(uint16_t type, uint32_t sequencef, std::string body) {
    if (IsSocketConnected()) _link->Send({type, sequencef, std::move(body)});
}

void SocketConnection::ResumeSend() {
    if (IsSocketConnected()) _link->ResumeSend();
}

void SocketConnection::CancelCurrentSend() {
    if (IsSocketConnected()) _link->CancelCurrentSend();
}

void SocketConnection::Update() {
    for (const NSEvent& event : _state.Events.Take()) {
        if (!_isDisposed) Deliver([&] { ProcessEvent(event); });
    }
    _state.CurrTime = static_cast<float>(Time::Now());
}

void SocketConnection::OnDestroy() {
    Dispose();
    // Scripts may hold this object on, and its callbacks may hold the scripts' reference to it.
    OnSocketConnected = OnSendTimedout = OnConnectTimedout = OnSocketDisconnected = nullptr;
    OnSocketError = nullptr;
    OnSocketMessage = nullptr;
}

void SocketConnection::ProcessEvent(const NSEvent& event) {
    const auto log = [](const std::string& text) {
        Log::Message("[SockentConnection] ProcessEvent: " + text);
    };
    switch (event.Type) {
    case NSEventType::Connecting: return;
    // The comma logs first and calls second, so the event is in the log even when its callback
    // fails.
    case NSEventType::ConnectTimedout: return log("Connection Timedout"), OnConnectTimedout(this);
    case NSEventType::SendTimedout: return log("Sending Timedout"), OnSendTimedout(this);
    case NSEventType::Connected: return log("Connection to GameServer"), OnSocketConnected(this);
    case NSEventType::Disconnected: return log("Disconnected from Game"), OnSocketDisconnected(this);
    case NSEventType::Error:
        return log("game error: " + event.ErrorText), OnSocketError(this, event.ErrorText);
    case NSEventType::Message:
        for (const NSMessage& frame : event.Messages) {
            if (_isDisposed || event.ConnectNumber <= _lastDroppedConnect) return;
            // A Deliver for each frame keeps one failing callback from losing the frames behind
            // it.
            Deliver(
                [&] { OnSocketMessage(this, frame.Type, frame.SequenceIDf, frame.SequenceIDb, frame.Data); });
        }
    }
}

}  // namespace qel
