#pragma once

#include <functional>

/// The process's worker threads. The minimum of them are kept ready; more start as work needs them.
namespace qel::ThreadPool {

/// From any thread. The job must not touch, nor be the last to hold, anything of the world or of Lua. What it
/// throws is logged.
void Run(std::function<void()> job);

/// Finishes the queued jobs, also those that they queue, and joins the threads. Run starts new ones.
void Drain();

struct Limits {
    int Workers;
    int CompletionPorts;  ///< This system has no such threads. The number is kept for callers that read it
                          ///< back.
};

Limits GetMin();
Limits GetMax();

/// The worker threads that have been started and not joined, busy or waiting.
int LiveWorkers();

/// No more jobs than the maximum of workers run at once. Up to there a thread starts as soon as a job needs
/// it. Setting a minimum starts that many workers at once (a Drain ends them, and the next Run starts them
/// again). A negative number, a maximum below 1, or a minimum above the maximum is ignored.
void SetMin(Limits limits);
void SetMax(Limits limits);

}  // namespace qel::ThreadPool
