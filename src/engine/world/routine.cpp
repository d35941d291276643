/*
 * Drives started coroutines through one queue for each phase of the frame. Wait::Enqueue records
 * where a routine paused and when it may go on, ResumeRoutines picks the entries that are due, and
 * RoutineState::Resume runs the coroutine up to its next wait or its end. Stop takes the routine
 * from its owner and destroys its coroutines.
 */
#include "engine/world/routine.h"

#include "engine/base/log.h"
#include "engine/world/component.h"
#include "engine/world/time.h"

#include <array>

namespace qel {
namespace {

/// Only owners keep a routine alive, so a stopped one leaves just an expired entry here.
std::array<std::vector<std::weak_ptr<detail::RoutineState>>, 3> waiting;

auto& QueueOf(RoutinePhase phase) {
    return waiting[static_cast<size_t>(phase)];
}

}  // namespace

// One resume can pass through several tasks, since a finished task hands control straight to its
// caller. IsExecuting keeps a Stop from inside the routine from destroying the running coroutine;
// that Stop just clears Owner, and the check below finishes the job.
void detail::RoutineState::Resume() {
    const auto keepAlive = shared_from_this();
    IsExecuting = true;
    Innermost.resume();
    IsExecuting = false;
    // Copied before Stop can destroy the coroutine that failed.
    const std::exception_ptr failure = *RootFailure;
    if (Root.done() || !Owner) Stop();
    if (failure) Log::Guard([&] { std::rethrow_exception(failure); });
}

void detail::RoutineState::Stop() {
    const auto keepAlive = shared_from_this();
    if (Owner) {
        auto& routines = std::exchange(Owner, nullptr)->_routines;
        // Removal by swapping with the last: stopping A in [A, B, C] gives C the index 0, swaps
        // the two and pops A. The popped entry may be the last owner, which is why keepAlive is
        // held.
        routines.back()->IndexInOwner = IndexInOwner;
        std::swap(routines[IndexInOwner], routines.back());
        routines.pop_back();
    }
    if (Root && !IsExecuting) std::exchange(Root, nullptr).destroy();
}

void Wait::Enqueue(detail::RoutineState& state, std::coroutine_handle<> innermost) const {
    const bool timed = _phase == RoutinePhase::AfterUpdate;
    state.Innermost = innermost;
    // A timed wait begun in frame 10 goes on in frame 11 at the earliest; the other phases can
    // still come in frame 10.
    state.NotBeforeFrame = Time::FrameCount() + timed;
    // The margin keeps a wait of a whole number of frames from missing its frame by a rounding error.
    state.NotBeforeTime = timed ? Time::Now() + _seconds - 1e-5 : 0;
    QueueOf(_phase).push_back(state.weak_from_this());
}

bool RoutineHandle::IsRunning() const {
    const auto state = _state.lock();
    return state && state->Owner;
}

void RoutineHandle::Stop() const {
    if (const auto state = _state.lock()) state->Stop();
}

Routine WhenAll(std::vector<RoutineHandle> routines) {
    // Waiting for them in turn takes no longer than the slowest, as the others run on meanwhile.
    // One that has ended already costs no frame.
    for (const RoutineHandle& routine : routines) {
        while (routine.IsRunning()) co_await Wait::NextFrame();
    }
}

void ResumeRoutines(RoutinePhase phase) {
    auto& queue = QueueOf(phase);
    // Resumed routines may append to this queue, so it is walked by index, and the count taken
    // beforehand leaves new entries for the next call.
    for (size_t i = 0, count = queue.size(); i < count; ++i) {
        const auto state = queue[i].lock();
        if (!state || Time::FrameCount() < state->NotBeforeFrame || Time::Now() < state->NotBeforeTime)
            continue;
        // Cleared before resuming: the routine may queue itself again, and the old entry would
        // then resume it a second time.
        queue[i].reset();
        state->Resume();
    }
    std::erase_if(queue, [](const auto& state) { return state.expired(); });
}

}  // namespace qel
