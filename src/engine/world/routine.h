#pragma once

#include "engine/reflect/object.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace qel {

class Component;

/// Where in the frame a waiting routine goes on.
enum class RoutinePhase { AfterUpdate, AfterFixedStep, EndOfFrame };

namespace detail {

/// One started routine: a stack of tasks that await each other.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Component* Owner = nullptr;  ///< Null once it has ended or was stopped.
    size_t IndexInOwner = 0;
    std::string Label;
    std::coroutine_handle<> Root, Innermost;
    std::exception_ptr* RootFailure = nullptr;
    bool IsExecuting = false;
    int32_t NotBeforeFrame = 0;
    double NotBeforeTime = 0;

    void Resume();
    void Stop();
};

struct PromiseBase {
    RoutineState* State = nullptr;
    std::coroutine_handle<> Caller;
    std::exception_ptr Failure;

    struct ReturnToCaller : std::suspend_always {
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
            const PromiseBase& promise = self.promise();
            return promise.Caller && promise.State->Owner ? promise.Caller : std::noop_coroutine();
        }
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    ReturnToCaller final_suspend() noexcept { return {}; }
    void unhandled_exception() { Failure = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> Result;
    void return_value(T value) { Result = std::move(value); }
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() {}
};

}  // namespace detail

/// A coroutine that runs once a component starts it or another one awaits it. What it throws reaches its
/// awaiter, or else the log. Take parameters by value, and hold objects in a Ref across a wait.
template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Task(Task&& other) noexcept : _coroutine(std::exchange(other._coroutine, nullptr)) {}
    ~Task() {
        if (_coroutine) _coroutine.destroy();
    }

    bool await_ready() const { return false; }

    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) {
        _coroutine.promise().State = caller.promise().State;
        _coroutine.promise().Caller = caller;
        if (!caller.promise().State->Owner) return std::noop_coroutine();
        return _coroutine;
    }

    T await_resume() {
        if (_coroutine.promise().Failure) std::rethrow_exception(_coroutine.promise().Failure);
        if constexpr (!std::is_void_v<T>) return std::move(*_coroutine.promise().Result);
    }

private:
    friend class Component;
    explicit Task(std::coroutine_handle<promise_type> coroutine) : _coroutine(coroutine) {}

    std::coroutine_handle<promise_type> _coroutine;
};

using Routine = Task<void>;

/// What a routine awaits to pause: `co_await Wait::Seconds(2)`.
class [[nodiscard]] Wait : public std::suspend_always {
public:
    /// After the updates of the next frame.
    static Wait NextFrame() { return Seconds(0); }

    /// Scaled game time, and at least until the next frame.
    static Wait Seconds(double seconds) { return Wait(RoutinePhase::AfterUpdate, seconds); }

    static Wait FixedStep() { return Wait(RoutinePhase::AfterFixedStep, 0); }

    /// After this frame was rendered.
    static Wait EndOfFrame() { return Wait(RoutinePhase::EndOfFrame, 0); }

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> self) const {
        Enqueue(*self.promise().State, self);
    }

private:
    Wait(RoutinePhase phase, double seconds) : _phase(phase), _seconds(seconds) {}
    void Enqueue(detail::RoutineState& state, std::coroutine_handle<> innermost) const;

    RoutinePhase _phase;
    double _seconds;
};

/// Names a started routine. Dropping the handle does not stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : _state(std::move(state)) {}

    bool IsRunning() const;

    /// Its locals are destroyed now, or, when it is the one that is executing, at its next co_await.
    void Stop() const;

private:
    std::weak_ptr<detail::RoutineState> _state;
};

/// Waits, frame by frame, until none of the routines runs any more.
Routine WhenAll(std::vector<RoutineHandle> routines);

/// For the frame loop: resumes the routines whose wait is over, in the order in which they began to wait.
void ResumeRoutines(RoutinePhase phase);

}  // namespace qel
