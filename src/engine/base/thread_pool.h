#pragma once

#include <functional>

/// The process's worker threads. They are started as work needs them.
namespace qel::ThreadPool {

/// From any thread. The job must not touch, nor be the last to hold, anything of the world or of Lua. What it
/// throws is logged.
void Run(std::function<void()> job);

/// Finishes the queued jobs, also those that they queue, and joins the threads. Run starts new ones.
void Drain();

}  // namespace qel::ThreadPool
