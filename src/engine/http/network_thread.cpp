/*
 * Owns the one thread on which libcurl works, and sorts the requests into lanes by server address.
 * Perform leaves a job in `_arrived` and wakes the thread. Each round of Run lets libcurl work,
 * takes in the arrivals, retires what has ended, starts what may follow, and sleeps. `_lanes` is
 * the thread's alone until Stop has joined it.
 */
#include "engine/http/network_thread.h"

#include "engine/base/failure.h"
#include "engine/http/curl_library.h"
#include "engine/http/curl_transfer.h"

#include <deque>
#include <list>
#include <map>
#include <thread>
#include <utility>

namespace qel::NetworkThread {
namespace {

struct Job {
    std::shared_ptr<HttpTransfer> Transfer;
    std::function<void(TransferEnd)> Ended;
    // Null while the job waits for its turn.
    std::unique_ptr<CurlTransfer> Running;

    bool IsAborted() const { return Transfer->State() == HttpState::Aborted; }
};

/// The requests of one server address.
class Lane {
public:
    void Add(Job job) { _queued.push_back(std::move(job)); }
    bool IsEmpty() const { return _queued.empty() && _running.empty(); }

    /// Reports the requests that have ended and gives their turns to the next ones.
    void Advance(CURLM* multi) {
        // Comes first, so that the places that become free are filled in the same round.
        _running.remove_if(Retire);
        for (; !_queued.empty() && _running.size() < Http::ConnectionsPerServer; _queued.pop_front()) {
            Job& job = _queued.front();
            // The loop still pops the job, so one aborted while waiting goes without being started
            // or reported.
            if (job.IsAborted()) continue;
            job.Running = std::make_unique<CurlTransfer>(multi, job.Transfer);
            _running.push_back(std::move(job));
        }
    }

private:
    static bool Retire(Job& job) {
        // Dropping the job destroys its CurlTransfer, which takes the handle out of the multi
        // handle and so stops the request.
        if (job.IsAborted()) return true;
        std::optional<TransferEnd> end = job.Running->Poll();
        if (end) job.Ended(std::move(*end));
        return end.has_value();
    }

    std::deque<Job> _queued;
    std::list<Job> _running;
};

class Worker {
public:
    ~Worker() { Stop(); }

    void Add(Job job) {
        std::lock_guard lock(_mutex);
        if (!_multi) Start();
        _arrived.push_back(std::move(job));
        Curl().multi_wakeup(_multi);
    }

    void Wake() {
        std::lock_guard lock(_mutex);
        // The lock keeps Stop from cleaning up the multi handle during the call. Before the first
        // request there is nothing to wake.
        if (_multi) Curl().multi_wakeup(_multi);
    }

    void Stop() {
        if (!_thread.joinable()) return;
        // Set before the wake-up, or the thread could see the old value and sleep on. A wake-up
        // that comes before multi_poll is not lost: the next poll returns at once.
        _stopping = true;
        Wake();
        _thread.join();
        std::lock_guard lock(_mutex);
        _arrived.clear();
        // The transfers remove themselves from the multi handle when destroyed, so they must go
        // before it does.
        _lanes.clear();
        // The null makes the next Add start a new thread.
        Curl().multi_cleanup(std::exchange(_multi, nullptr));
        Curl().global_cleanup();
    }

private:
    static constexpr long IdleConnections = 2 * Http::ConnectionsPerServer;
    static constexpr int TimeoutCheckMilliseconds = 50;

    void Start() {
        if (Curl().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) _multi = Curl().multi_init();
        if (!_multi) throw Failure("the HTTP client could not be started");
        Curl().multi_setopt(_multi, CURLMOPT_MAXCONNECTS, IdleConnections);
        _stopping = false;
        _thread = std::thread([this] { Run(); });
    }

    void Run() {
        while (!_stopping) {
            // Precedes Advance, so that an end which libcurl reports now is passed on in this
            // round.
            Exchange();
            TakeArrivals();
            for (auto& [address, lane] : _lanes) lane.Advance(_multi);
            std::erase_if(_lanes, [](const auto& entry) { return entry.second.IsEmpty(); });
            // libcurl does not know the limits that Poll watches, so the sleep is at most 50 ms
            // while there are requests. Without any, the thread sleeps until it is woken.
            Curl().multi_poll(_multi, nullptr, 0, _lanes.empty() ? INT32_MAX : TimeoutCheckMilliseconds,
                              nullptr);
        }
    }

    void Exchange() {
        int count = 0;
        Curl().multi_perform(_multi, &count);
        while (const CURLMsg* message = Curl().multi_info_read(_multi, &count)) {
            if (message->msg == CURLMSG_DONE)
                CurlTransfer::Complete(message->easy_handle, message->data.result);
        }
    }

    void TakeArrivals() {
        std::lock_guard lock(_mutex);
        for (Job& job : std::exchange(_arrived, {})) {
            const HttpOptions& options = job.Transfer->Options;
            Lane& lane =
                _lanes[options.ServerAddress.empty() ? options.Address.Origin : options.ServerAddress];
            lane.Add(std::move(job));
        }
    }

    std::mutex _mutex;  ///< Guards `_arrived`, and `_multi` against being replaced.
    std::vector<Job> _arrived;
    CURLM* _multi = nullptr;
    std::map<std::string, Lane> _lanes;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

Worker& Instance() {
    static Worker worker;
    return worker;
}

}  // namespace

void Perform(std::shared_ptr<HttpTransfer> transfer, std::function<void(TransferEnd)> ended) {
    Instance().Add({std::move(transfer), std::move(ended)});
}

void Wake() {
    Instance().Wake();
}

void Stop() {
    Instance().Stop();
}

}  // namespace qel::NetworkThread
