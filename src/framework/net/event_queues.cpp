/*
 * Hands events from one queue to a second by way of a thread, each queue under its own mutex, and
 * counts the bytes that wait between DispatchEvent and Take.
 */
#include "framework/net/event_queues.h"

#include <utility>

namespace qel {
namespace {

size_t MemoryOf(const NSEvent& event) {
    size_t bytes = sizeof event;
    for (const NSMessage& message : event.Messages) bytes += sizeof message + message.Size;
    return bytes;
}

}  // namespace

void EventQueues::Start() {
    _processThread = std::thread(&EventQueues::ProcessThread, this);
}

void EventQueues::Stop() {
    {
        std::lock_guard lock(_msgQueueMutex);
        _stopping = true;
    }
    _msgEvent.notify_one();
    if (_processThread.joinable()) _processThread.join();
}

void EventQueues::DispatchEvent(NSEvent event) {
    // Counted before the event is visible to other threads; otherwise Take could subtract it first
    // and wrap the unsigned counter.
    _waitingBytes += MemoryOf(event);
    {
        std::lock_guard lock(_msgQueueMutex);
        _msgQueue.push_back(std::move(event));
    }
    _msgEvent.notify_one();
}

std::vector<NSEvent> EventQueues::Take() {
    std::unique_lock lock(_queueMutex);
    std::vector<NSEvent> events = std::exchange(_queue, {});
    lock.unlock();
    for (const NSEvent& event : events) _waitingBytes -= MemoryOf(event);
    return events;
}

void EventQueues::ProcessThread() {
    for (;;) {
        std::unique_lock incoming(_msgQueueMutex);
        _msgEvent.wait(incoming, [this] { return _stopping || !_msgQueue.empty(); });
        // The wait ends with an empty queue only after Stop, so events that were queued by then
        // are still moved on.
        if (_msgQueue.empty()) return;
        std::vector<NSEvent> events = std::exchange(_msgQueue, {});
        incoming.unlock();

        std::lock_guard lock(_queueMutex);
        for (NSEvent& event : events) _queue.push_back(std::move(event));
    }
}

}  // namespace qel
