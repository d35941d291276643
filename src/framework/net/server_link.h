#pragma once

#include "engine/host/tcp_socket.h"
#include "framework/net/event_queues.h"

#include <deque>

namespace qel {

/// What a SocketConnection shares with the threads of its connects.
struct ConnectionState {
    EventQueues Events;
    std::atomic<bool> IsClosed = false;
    std::atomic<int32_t> SendTimeout = 0;  ///< Milliseconds; 0 or less is none.
    std::atomic<float> CurrTime = -1, LastSendTime = 0, LastReceiveTime = 0;

    /// Raises Disconnected, once in the life of the object: scripts make a new connection to hear it again.
    void OnClosed();
    void OnError(const std::exception& failure);
};

/// One connect, from the name look-up to the close, with its own socket, outgoing queue and threads: whatever
/// a superseded connect still does cannot touch the next one. The connect thread goes on as the reader.
class ServerLink {
public:
    ServerLink(ConnectionState& state, uint64_t number, std::string host, uint16_t port,
               int32_t timeoutSeconds);

    /// Closes the socket and joins the threads, none of which is in a wait that could hold that up. A
    /// connection that stood raises Disconnected; a connect under way raises nothing.
    ~ServerLink();

    bool IsConnected() const { return _connected; }

    void Send(NSSendData frame);

    /// Goes on at the first byte that was not sent.
    void ResumeSend();

    /// Resumes, and drops the head frame unless part of it was sent: the stream would be corrupt without the
    /// rest.
    void CancelCurrentSend();

private:
    using Clock = std::chrono::steady_clock;

    void ConnectThread(const std::string& host, uint16_t port, int32_t timeoutSeconds);
    bool Establish(const std::string& host, uint16_t port, int32_t timeoutSeconds);
    void ReadFrames();
    size_t Receive(std::vector<char>& buffer);

    void SendThread();
    bool WriteHead();
    void Unpause();

    ConnectionState& _state;
    const uint64_t _number;
    TcpSocket _socket;
    std::atomic<bool> _connected = false, _abandoned = false;

    std::mutex _sendMutex;
    std::condition_variable _sendEvent;
    std::deque<NSSendData> _sendQueue;
    size_t _headBytesSent = 0;
    std::optional<Clock::time_point> _writeStart;
    bool _pauseSending = false;

    std::thread _connectThread;
};

}  // namespace qel
