/*
 * Runs queued jobs on worker threads that are started on demand, up to a maximum. Run queues a job
 * and may start a worker; each worker loops in Work, taking jobs through WaitForJob and running
 * them without the lock. One mutex guards the queue, the workers, the limits and the counters.
 * Drain lets the workers empty the queue and joins them, and the pool's destructor does the same.
 */
#include "engine/base/thread_pool.h"

#include "engine/base/log.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace qel::ThreadPool {
namespace {

class Pool {
public:
    ~Pool() { Drain(); }

    void Run(std::function<void()> job) {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        // A worker counts as idle until it has woken, so the queue's length is compared with the
        // idle count. With one idle worker, a second job queued before the first is taken gives 2
        // > 1 and starts a thread.
        if (_jobs.size() > _idle && std::ssize(_workers) < _max.Workers) AddWorker();
        KeepMinimum();
        _wake.notify_one();
    }

    int LiveWorkers() {
        std::lock_guard lock(_mutex);
        return static_cast<int>(_workers.size());
    }

    Limits Min() {
        std::lock_guard lock(_mutex);
        return _min;
    }

    Limits Max() {
        std::lock_guard lock(_mutex);
        return _max;
    }

    void SetLimits(Limits min, Limits max) {
        // Both pairs must fit or nothing changes: a minimum of 2 with a maximum of 1 fails, and so
        // does 0 with 0.
        const auto fit = [](int least, int most) { return least >= 0 && most >= std::max(least, 1); };
        if (!fit(min.Workers, max.Workers) || !fit(min.CompletionPorts, max.CompletionPorts)) return;
        std::lock_guard lock(_mutex);
        _min = min;
        _max = max;
        // New workers raise _idle only once they get the lock, so `ready` counts them here.
        for (size_t ready = _idle; ready < _jobs.size() && std::ssize(_workers) < _max.Workers; ++ready) {
            AddWorker();
        }
        KeepMinimum();
        _wake.notify_all();
    }

    void Drain() {
        std::unique_lock lock(_mutex);
        _draining = true;
        _wake.notify_all();
        while (!_workers.empty()) {
            std::thread worker = std::move(_workers.back());
            _workers.pop_back();
            // A worker needs the mutex to finish, so joining under it would deadlock. The loop
            // looks at _workers again each time and so also joins those that running jobs add.
            lock.unlock();
            worker.join();
            lock.lock();
        }
        _draining = false;
    }

private:
    void AddWorker() {
        _workers.emplace_back([this] { Work(); });
    }

    /// The minimum are started at once and wait, so that the first jobs do not wait for a thread to start.
    void KeepMinimum() {
        while (std::ssize(_workers) < std::min(_min.Workers, _max.Workers)) AddWorker();
    }

    void Work() {
        std::unique_lock lock(_mutex);
        while (WaitForJob(lock)) {
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            ++_busy;
            lock.unlock();
            // The exchange makes the job a temporary that dies before the lock is taken again; a
            // captured object whose destructor calls Run would otherwise deadlock.
            Log::Guard(std::exchange(job, nullptr));
            lock.lock();
            --_busy;
        }
    }

    /// False when the worker is to end. Jobs that the maximum holds back are left to the busy workers.
    bool WaitForJob(std::unique_lock<std::mutex>& lock) {
        const auto mayTake = [this] { return !_jobs.empty() && _busy < _max.Workers; };
        ++_idle;
        _wake.wait(lock, [&] { return _draining || mayTake(); });
        --_idle;
        return mayTake();
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _workers;
    Limits _min = {1, 1};
    // hardware_concurrency may give 0 when the number is unknown; the maximum is then 2.
    Limits _max = {std::max<int>(2, std::thread::hardware_concurrency()), 1000};
    int _busy = 0;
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

Limits GetMin() {
    return Instance().Min();
}

int LiveWorkers() {
    return Instance().LiveWorkers();
}

Limits GetMax() {
    return Instance().Max();
}

void SetMin(Limits limits) {
    // Checked against the current maximum, so to raise both limits past it, SetMax goes first.
    Instance().SetLimits(limits, GetMax());
}

void SetMax(Limits limits) {
    Instance().SetLimits(GetMin(), limits);
}

}  // namespace qel::ThreadPool
