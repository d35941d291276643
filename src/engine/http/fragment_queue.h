#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// A streamed body on its way from the network thread to whoever stores it. It holds a few fragments at most:
/// the transfer pauses until they are taken.
class FragmentQueue {
public:
    static constexpr size_t FragmentSize = 1 << 20;
    static constexpr size_t Capacity = 8;

    /// Called on the network thread for each full fragment. Set it before the request is sent.
    std::function<void()> OnFragment;

    /// The fragments that arrived since the last call, in order. From any thread. The short last one is there
    /// once the transfer has reported its end.
    std::vector<std::string> Take();

private:
    friend class CurlTransfer;

    bool IsFull() const;
    void Append(std::string_view bytes);
    void EndFragment();

    mutable std::mutex _mutex;
    std::vector<std::string> _ready;
    std::string _filling;  ///< The network thread's alone.
};

}  // namespace qel
