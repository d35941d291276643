/*
 * Cuts a stream of bytes into fragments of FragmentSize and passes them from the writing thread to
 * the reader through a list under a mutex.
 */
#include "engine/http/fragment_queue.h"

#include "engine/http/network_thread.h"

#include <utility>

namespace qel {

std::vector<std::string> FragmentQueue::Take() {
    std::unique_lock lock(_mutex);
    std::vector<std::string> taken = std::exchange(_ready, {});
    lock.unlock();
    // Only a full queue can have paused the transfer, so a smaller take needs no wake-up.
    if (taken.size() >= Capacity) NetworkThread::Wake();
    return taken;
}

bool FragmentQueue::IsFull() const {
    std::lock_guard lock(_mutex);
    return _ready.size() >= Capacity;
}

void FragmentQueue::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        _filling.reserve(FragmentSize);
        const std::string_view piece = bytes.substr(0, FragmentSize - _filling.size());
        _filling += piece;
        bytes.remove_prefix(piece.size());
        // A partly filled fragment waits here for more bytes or for EndFragment.
        if (_filling.size() < FragmentSize) return;
        EndFragment();
        if (OnFragment) OnFragment();
    }
}

void FragmentQueue::EndFragment() {
    std::lock_guard lock(_mutex);
    if (!_filling.empty()) _ready.push_back(std::exchange(_filling, {}));
}

}  // namespace qel
