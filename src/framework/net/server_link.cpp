/*
 * Runs one connection on two threads. The connect thread resolves the host, connects, and then
 * stays to read frames; the send thread, which it starts, writes the queued frames one after
 * another. Both report through the events of the shared `ConnectionState`. `_sendMutex` guards the
 * queue, the progress of its first frame and the pause flag. A failed write pauses sending until
 * ResumeSend or CancelCurrentSend is called.
 */
#include "framework/net/server_link.h"

#include "framework/core/qel_log.h"

#include <utility>

namespace qel {
namespace {

using namespace std::chrono_literals;

constexpr int ReceiveBufferSize = 20'480, SendBufferSize = 8'192;

}  // namespace

void ConnectionState::OnClosed() {
    if (!IsClosed.exchange(true)) Events.DispatchEvent({NSEventType::Disconnected});
}

void ConnectionState::OnError(const std::exception& failure) {
    const auto* socket = dynamic_cast<const SocketFailure*>(&failure);
    // The leading plus and the semicolons mark a socket failure with its kind and code; other
    // failures give their bare text.
    Events.DispatchEvent(
        {NSEventType::Error,
         socket ? fmt::format("+{0};{1};{2}", socket->Kind, socket->Code, socket->what()) : failure.what()});
}

ServerLink::ServerLink(ConnectionState& state, uint64_t number, std::string host, uint16_t port,
                       int32_t timeoutSeconds)
    : _state(state), _number(number),
      _connectThread(&ServerLink::ConnectThread, this, std::move(host), port, timeoutSeconds) {}

ServerLink::~ServerLink() {
    // Set before the interrupt, so that a connect which fails because of it is not reported as an
    // error.
    _abandoned = true;
    _socket.Interrupt();
    _connectThread.join();
}

void ServerLink::Send(NSSendData frame) {
    std::lock_guard lock(_sendMutex);
    _sendQueue.push_back(std::move(frame));
    _sendEvent.notify_one();
}

void ServerLink::ResumeSend() {
    std::lock_guard lock(_sendMutex);
    Unpause();
}

void ServerLink::CancelCurrentSend() {
    std::lock_guard lock(_sendMutex);
    // A frame that was begun has to be finished, or the server would take the next header for the
    // rest of its body.
    if (!_sendQueue.empty() && _headBytesSent == 0) {
        _sendQueue.pop_front();
        _writeStart.reset();
    }
    Unpause();
}

void ServerLink::Unpause() {
    // Needs `_sendMutex` held. The clock restarts here only after a pause, so a frame under way
    // gains no extra time.
    if (std::exchange(_pauseSending, false)) _writeStart.reset();
    _sendEvent.notify_one();
}

void ServerLink::ConnectThread(const std::string& host, uint16_t port, int32_t timeoutSeconds) {
    std::thread sendThread;
    try {
        if (!Establish(host, port, timeoutSeconds)) return _socket.ShutDown();
        // Set before the send thread starts, since that thread ends as soon as it finds the flag
        // false.
        _connected = true;
        sendThread = std::thread(&ServerLink::SendThread, this);
    } catch (const std::exception& failure) {
        _connected = false;
        if (_abandoned) return;
        _state.OnError(failure);
        if (dynamic_cast<const SocketFailure*>(&failure)) return;
        return Log::Error(std::string("[SockentConnection] Connect: Failed to create TcpClient:\n") +
                          failure.what());
    }

    _state.Events.DispatchEvent({NSEventType::Connected});
    ReadFrames();

    {
        std::lock_guard lock(_sendMutex);
        // Changed under the mutex, so that the send thread cannot test the flag, miss the notice
        // and sleep on.
        _connected = false;
        _sendEvent.notify_one();
    }
    _socket.Interrupt();
    // Joined before the shutdown, as the send thread may still be using the socket.
    sendThread.join();
    _socket.ShutDown();
    _state.OnClosed();
}

bool ServerLink::Establish(const std::string& host, uint16_t port, int32_t timeoutSeconds) {
    const std::vector<IpAddress> addresses = _socket.Resolve(host);
    if (_abandoned) return false;
    if (addresses.empty()) throw Failure("the name '{}' has no address", host);
    for (const IpAddress& address : addresses) Log::Message("[SockentConnection] IPAddress: " + address.Text);

    // Only the first is tried; the scripts choose among servers themselves.
    const IpAddress& first = addresses.front();
    Log::Message(first.IsV6 ? "[SockentConnection] Connect InterNetworkV6"
                            : "[SockentConnection] Connect InterNetwork");
    if (_socket.Connect(first, port, std::chrono::seconds(timeoutSeconds), ReceiveBufferSize, SendBufferSize))
        return true;
    if (_abandoned) return false;
    Log::Message(
        fmt::format("[SockentConnection] connectcallback: Connect Timed out, timeout:{}", timeoutSeconds));
    _state.Events.DispatchEvent({NSEventType::ConnectTimedout});
    return false;
}

void ServerLink::ReadFrames() {
    FrameReader reader;
    std::vector<char> buffer(1 << 16);
    while (const size_t count = Receive(buffer)) {
        _state.LastReceiveTime = _state.CurrTime.load();
        NSEvent event{.Type = NSEventType::Message, .ConnectNumber = _number};
        try {
            reader.Feed({buffer.data(), count}, event.Messages);
        } catch (const std::exception& failure) {
            // Frames completed ahead of the bad one are delivered before the error.
            _state.Events.DispatchEvent(std::move(event));
            return _state.OnError(failure);
        }
        if (!event.Messages.empty()) _state.Events.DispatchEvent(std::move(event));
    }
    Log::Message("HandleDataReceived:OnClosed_0");
}

/// 0 when the connection is over, for whatever reason.
size_t ServerLink::Receive(std::vector<char>& buffer) {
    // Reading pauses in steps of 5 ms while more than 64 MiB wait for the main thread.
    try {
        while (_state.Events.IsBackedUp() && _socket.Sleep(5ms)) continue;
        return _socket.Read(buffer.data(), buffer.size());
    } catch (const SocketFailure& failure) {
        Log::Message(std::string("HandleDataReceived:SocketException-") + failure.what());
    } catch (const std::exception& failure) {
        Log::Message(std::string("HandleDataReceived:Exception-") + failure.what());
    }
    return 0;
}

void ServerLink::SendThread() {
    for (;;) {
        std::unique_lock lock(_sendMutex);
        _sendEvent.wait(lock, [this] { return !_connected || (!_pauseSending && !_sendQueue.empty()); });
        if (!_connected) return;
        try {
            if (WriteHead()) continue;
            // Released for the wait, so that frames can be queued or cancelled meanwhile.
            lock.unlock();
            // Short, so that a changed time-out holds at once.
            _socket.WaitForRoom(20ms);
        } catch (const std::exception& failure) {
            // WriteHead throws with the lock held, WaitForRoom without it; the pause flag needs it
            // either way.
            if (!lock) lock.lock();
            _pauseSending = true;
            if (dynamic_cast<const SocketFailure*>(&failure)) {
                QelLog::Info("SocketConnection", failure.what());
                _state.Events.DispatchEvent({NSEventType::SendTimedout});
            } else {
                _state.OnError(failure);
            }
        }
    }
}

/// Writes under the queue's lock, and without waiting, so that a cancel knows whether the frame was begun.
/// False when some of it is left.
bool ServerLink::WriteHead() {
    if (!_writeStart) _writeStart = Clock::now();
    const NSSendData& frame = _sendQueue.front();
    const std::string header = frame.Header();
    const size_t inHeader = std::min(_headBytesSent, header.size());
    // Progress counts header and body together: at 13 bytes sent with a header of 10, the header
    // part is empty and the body goes on from byte 3.
    _headBytesSent += _socket.WriteSome(std::string_view(header).substr(inHeader),
                                        std::string_view(frame.Data).substr(_headBytesSent - inHeader));

    if (_headBytesSent < header.size() + frame.Data.size()) {
        const std::chrono::milliseconds timeout(_state.SendTimeout);
        // Measured from the first attempt at this frame, or the first after a pause, not from the
        // last progress. A time-out of 0 or less sets no limit.
        if (timeout > 0ms && Clock::now() - *_writeStart >= timeout)
            throw SocketFailure("ETIMEDOUT", ETIMEDOUT, "the write timed out");
        return false;
    }
    _sendQueue.pop_front();
    _headBytesSent = 0;
    _writeStart.reset();
    _state.LastSendTime = _state.CurrTime.load();
    return true;
}

}  // namespace qel
