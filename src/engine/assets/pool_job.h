#pragma once

#include "engine/base/thread_pool.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace qel {

/// Work that the pool does ahead of time, unless its owner asks for the result first or lets go of it.
template <class T>
class PoolJob : public std::enable_shared_from_this<PoolJob<T>> {
public:
    explicit PoolJob(std::function<T()> work) : _work(std::move(work)) {}

    void Start() {
        ThreadPool::Run([weak = this->weak_from_this()] {
            if (const auto job = weak.lock()) job->Run();
        });
    }

    bool IsDone() const { return _done; }

    /// Once. Does the work here, or waits for the thread that is at it. Throws what the work threw.
    T Take() {
        Run();
        if (_failure) std::rethrow_exception(std::exchange(_failure, nullptr));
        return std::move(*_result);
    }

private:
    void Run() {
        std::lock_guard lock(_mutex);
        if (_done) return;
        try {
            _result = _work();
        } catch (const std::exception&) {
            _failure = std::current_exception();
        }
        _done = true;
    }

    std::function<T()> _work;
    std::mutex _mutex;
    std::atomic<bool> _done = false;
    std::optional<T> _result;
    std::exception_ptr _failure;
};

}  // namespace qel
