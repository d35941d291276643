#include "engine/base/thread_pool.h"

#include "engine/base/log.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qel::ThreadPool {
namespace {

class Pool {
public:
    ~Pool() { Drain(); }

    void Run(std::function<void()> job) {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        if (_jobs.size() > _idle && _workers.size() < _maxWorkers) _workers.emplace_back([this] { Work(); });
        _wake.notify_one();
    }

    void Drain() {
        std::unique_lock lock(_mutex);
        _draining = true;
        _wake.notify_all();
        while (!_workers.empty()) {
            std::thread worker = std::move(_workers.back());
            _workers.pop_back();
            lock.unlock();
            worker.join();
            lock.lock();
        }
        _draining = false;
    }

private:
    void Work() {
        while (const auto job = Take()) Log::Guard(job);
    }

    /// Waits for a job; empty when the worker is to end.
    std::function<void()> Take() {
        std::unique_lock lock(_mutex);
        ++_idle;
        _wake.wait(lock, [this] { return _draining || !_jobs.empty(); });
        --_idle;
        if (_jobs.empty()) return nullptr;
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        return job;
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _workers;
    size_t _maxWorkers = std::max(2u, std::thread::hardware_concurrency());
    size_t _idle = 0;
    bool _draining = false;
};

Pool& Instance() {
    static Pool pool;
    return pool;
}

}  // namespace

void Run(std::function<void()> job) {
    Instance().Run(std::move(job));
}

void Drain() {
    Instance().Drain();
}

}  // namespace qel::ThreadPool
