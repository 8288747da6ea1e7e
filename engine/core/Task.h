#pragma once
// Asynchronous tasks on the main thread: eager C++20 coroutines that can be awaited, joined
// with WhenAll and cancelled through a token; a failure travels to the awaiting code.
//
// A task whose coroutine is a member of a component is bound to it: once that component is
// destroyed the task is abandoned (its frame destroyed, never resumed) instead of resuming into
// a dead object. Abandonment travels up to whoever awaits the task. Routines don't await tasks
// directly the way tasks do: `co_await task` in a routine polls it once per frame.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
struct CancelState {
    bool canceled = false;
};
}  // namespace detail

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : _s(std::move(s)) {}
    static CancellationToken None() { return {}; }
    bool IsCancellationRequested() const { return _s && _s->canceled; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }

private:
    std::shared_ptr<detail::CancelState> _s;
};

class CancellationTokenSource {
public:
    void Cancel() { _s->canceled = true; }
    bool IsCancellationRequested() const { return _s->canceled; }
    CancellationToken Token() const { return CancellationToken(_s); }

private:
    std::shared_ptr<detail::CancelState> _s = std::make_shared<detail::CancelState>();
};

namespace detail {

struct TaskStateBase {
    bool completed = false;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;
    std::shared_ptr<ObjectHandle> continuationHost;

    // The continuation to run now, or a no-op one. A continuation bound to a destroyed
    // component is destroyed instead.
    std::coroutine_handle<> TakeContinuation() {
        auto next = std::exchange(continuation, {});
        auto host = std::exchange(continuationHost, {});
        if (!next) return std::noop_coroutine();
        if (host && !host->object) {
            next.destroy();
            return std::noop_coroutine();
        }
        return next;
    }
    // Completes and runs the continuation inline.
    void Finish() {
        completed = true;
        TakeContinuation().resume();
    }
    // This task will never complete: whoever awaits it never resumes either.
    void Abandon() {
        continuationHost.reset();
        if (auto next = std::exchange(continuation, {})) next.destroy();
    }
    std::string ErrorMessage() const;
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

template <class T>
struct TaskPromise;

}  // namespace detail

template <class T = void>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : _state(std::move(s)) {}

    static Task FromException(std::exception_ptr e) {
        auto s = std::make_shared<State>();
        s->completed = true;
        s->error = std::move(e);
        return Task(s);
    }

    // A default-constructed task counts as completed successfully.
    bool IsCompleted() const { return !_state || _state->completed; }
    bool IsFaulted() const { return _state && _state->completed && _state->error && !IsCanceled(); }
    bool IsCanceled() const;
    bool IsCompletedSuccessfully() const { return IsCompleted() && !(_state && _state->error); }
    std::exception_ptr Exception() const { return _state ? _state->error : nullptr; }
    std::string ErrorMessage() const { return _state ? _state->ErrorMessage() : std::string(); }
    const std::shared_ptr<State>& StateRef() const { return _state; }

    // The value of a completed task; rethrows its failure.
    decltype(auto) Result() const {
        if (_state && !_state->completed) throw std::logic_error("The task has not completed yet.");
        if (_state && _state->error) std::rethrow_exception(_state->error);
        if constexpr (!std::is_void_v<T>) return *_state->value;
    }

    bool await_ready() const noexcept { return IsCompleted(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        if constexpr (std::is_base_of_v<detail::RoutinePromiseBase, P>) {
            auto s = _state;
            detail::SetRoutineWait(*h.promise().state, h, {WaitKind::Until, 0, [s] { return s->completed; }});
        } else {
            _state->continuation = h;
            _state->continuationHost = h.promise().host;
        }
    }
    decltype(auto) await_resume() const { return Result(); }

private:
    std::shared_ptr<State> _state;
};

namespace detail {

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::shared_ptr<ObjectHandle> host;

    TaskPromiseBase() = default;
    // Member coroutines of a component receive the component first: bind the task to it.
    template <class First, class... Rest>
    explicit TaskPromiseBase(First& first, Rest&...) {
        if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<First>>) host = first.Handle();
    }
    ~TaskPromiseBase() {
        if (!state->completed) state->Abandon();
    }

    Task<T> get_return_object() { return Task<T>(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto s = h.promise().state;
            s->completed = true;
            auto next = s->TakeContinuation();
            h.destroy();
            return next;
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    using TaskPromiseBase<T>::TaskPromiseBase;
    void return_value(T v) { this->state->value = std::move(v); }
};
template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    using TaskPromiseBase<void>::TaskPromiseBase;
    void return_void() {}
};

}  // namespace detail

template <class T>
bool Task<T>::IsCanceled() const {
    if (!_state || !_state->error) return false;
    try {
        std::rethrow_exception(_state->error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A task completed from outside (a callback, a tween, another thread's posted result).
// When every copy of the source is gone without completing, awaiters are abandoned.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _p(std::make_shared<Producer>()) {}

    Task<T> GetTask() const { return Task<T>(_p->state); }
    bool IsCompleted() const { return _p->state->completed; }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        if (_p->state->completed) return false;
        _p->state->value = std::move(value);
        _p->state->Finish();
        return true;
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool TrySetResult() {
        if (_p->state->completed) return false;
        _p->state->Finish();
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (_p->state->completed) return false;
        _p->state->error = std::move(e);
        _p->state->Finish();
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

private:
    struct Producer {
        std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
        ~Producer() {
            if (!state->completed) state->Abandon();
        }
    };
    std::shared_ptr<Producer> _p;
};

// Completes when every task has; rethrows the first failure, after all have finished.
Task<> WhenAll(std::vector<Task<>> tasks);

namespace detail {
double RealtimeNow();
}

// Real-time delay inside a task. Throws OperationCanceledException when the token is
// cancelled before or during the wait (checked once per frame). A delay of 0 does not suspend.
class DelayAwaiter {
public:
    DelayAwaiter(double milliseconds, CancellationToken token) : _ms(milliseconds), _token(std::move(token)) {}
    bool await_ready() const { return _ms <= 0 || _token.IsCancellationRequested(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        double deadline = detail::RealtimeNow() + _ms / 1000.0;
        auto token = _token;
        WaitAwaiter({WaitKind::Until, 0, [deadline, token] {
            return token.IsCancellationRequested() || detail::RealtimeNow() + 1e-6 >= deadline;
        }}).await_suspend(h);
    }
    void await_resume() const { _token.ThrowIfCancellationRequested(); }

private:
    double _ms;
    CancellationToken _token;
};

inline DelayAwaiter Delay(double milliseconds, CancellationToken token = {}) {
    return DelayAwaiter(milliseconds, std::move(token));
}

}  // namespace engine
