#pragma once

#include <functional>

/// How other threads hand their results to the thread that owns the world, graphics and Lua.
namespace qel::MainThread {

bool IsCurrent();

/// From any thread. Jobs run in the order of their arrival, at the start of the next frame.
void Post(std::function<void()> job);

/// Runs the jobs that were posted before this call. What they throw is logged.
void RunPosted();

/// Forgets the jobs for which no frame will come.
void DropPosted();

}  // namespace qel::MainThread
