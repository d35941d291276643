#pragma once

#include "framework/net/frames.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qel {

enum class NSEventType {
    Connecting = 0,
    ConnectTimedout = 1,
    SendTimedout = 2,
    Connected = 3,
    Disconnected = 4,
    Message = 5,
    Error = 6
};

/// A connection event on its way to the main thread.
struct NSEvent {
    NSEventType Type;
    std::string ErrorText;

    /// A Message event carries all the frames that one read completed, and the number of their connect.
    std::vector<NSMessage> Messages;
    uint64_t ConnectNumber = 0;
};

/// Carries a connection's events, in order, from its threads through the process thread to the main thread.
class EventQueues {
public:
    ~EventQueues() { Stop(); }

    /// Events wait in the first queue until the process thread is started.
    void Start();
    void Stop();

    /// From any thread.
    void DispatchEvent(NSEvent event);

    /// All that has reached the main thread's queue.
    std::vector<NSEvent> Take();

    /// Whether so much is waiting that the reader should let the main thread catch up.
    bool IsBackedUp() const { return _waitingBytes > FrameReader::MaxBodySize; }

private:
    void ProcessThread();

    std::mutex _msgQueueMutex;
    std::condition_variable _msgEvent;
    std::vector<NSEvent> _msgQueue;
    bool _stopping = false;

    std::mutex _queueMutex;
    std::vector<NSEvent> _queue;

    std::atomic<size_t> _waitingBytes = 0;
    std::thread _processThread;
};

}  // namespace qel
