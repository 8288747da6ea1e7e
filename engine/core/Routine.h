#pragma once
// Frame-stepped routines: C++20 coroutines hosted by a component and resumed by the frame loop.
//
//   engine::Routine Blink(engine::Ref<Lamp> lamp) {
//       co_await engine::WaitForSeconds(0.25f);
//       if (!lamp) co_return;              // re-check references after every wait
//       co_await FadeOut(lamp);           // a nested routine; resumes when it ends
//   }
//   Coroutine handle = StartCoroutine(Blink(this));
//
// A routine stops (its frame is destroyed, running destructors) when stopped by handle, when
// its host's object is deactivated or destroyed, and at shutdown. Coroutines must not be
// capturing lambdas and must not take reference parameters: their frames outlive the call.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class Component;

enum class WaitKind { None, Frame, ScaledSeconds, RealSeconds, Until, While };

struct WaitRequest {
    WaitKind kind = WaitKind::Frame;
    double seconds = 0;
    std::function<bool()> condition;
};

namespace detail {

struct RoutineState;

struct RoutinePromiseBase {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
};

// Registers a wait of a routine or task with the running app's scheduler.
void SetRoutineWait(RoutineState& state, std::coroutine_handle<> handle, WaitRequest request);
void ScheduleTaskWait(std::coroutine_handle<> handle, std::shared_ptr<ObjectHandle> host, WaitRequest request);

template <class P>
concept HasHost = requires(P& p) { p.host; };

}  // namespace detail

class Routine {
public:
    struct promise_type : detail::RoutinePromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); _h = std::exchange(o._h, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Awaiting a routine from another routine runs it nested in the same host.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume();

    Handle Release() { return std::exchange(_h, {}); }

private:
    explicit Routine(Handle h) : _h(h) {}
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

namespace detail {

struct RoutineState {
    std::shared_ptr<ObjectHandle> host;  // the hosting component's handle
    Component* hostComponent = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> current;  // innermost suspended frame
    WaitRequest wait;
    double waitUntil = 0;
    int readyFrame = 0;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

}  // namespace detail

// Handle of a started routine (for StopCoroutine). Empty when the start was refused.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<detail::RoutineState> s) : _state(std::move(s)) {}
    bool IsRunning() const { return _state && !_state->done && !_state->stopped; }
    explicit operator bool() const { return _state != nullptr; }
    const std::shared_ptr<detail::RoutineState>& State() const { return _state; }

private:
    std::shared_ptr<detail::RoutineState> _state;
};

// What a routine or a task awaits. Waits on a condition that already holds do not suspend.
class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitRequest request) : _request(std::move(request)) {}
    bool await_ready() const {
        if (_request.kind == WaitKind::Until) return _request.condition();
        if (_request.kind == WaitKind::While) return !_request.condition();
        return false;
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        if constexpr (std::is_base_of_v<detail::RoutinePromiseBase, P>) {
            detail::SetRoutineWait(*h.promise().state, h, std::move(_request));
        } else {
            static_assert(detail::HasHost<P>, "wait awaited from an unknown coroutine type");
            detail::ScheduleTaskWait(h, h.promise().host, std::move(_request));
        }
    }
    void await_resume() const noexcept {}

private:
    WaitRequest _request;
};

// Resumes on the next frame.
inline WaitAwaiter NextFrame() { return WaitAwaiter({WaitKind::Frame, 0, {}}); }
// Resumes on the first frame on which this many seconds of scaled game time have passed.
inline WaitAwaiter WaitForSeconds(double seconds) { return WaitAwaiter({WaitKind::ScaledSeconds, seconds, {}}); }
// Same on real (unscaled) time.
inline WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return WaitAwaiter({WaitKind::RealSeconds, seconds, {}});
}
// Checked once per frame, after the per-frame callbacks.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return WaitAwaiter({WaitKind::Until, 0, std::move(condition)});
}
inline WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return WaitAwaiter({WaitKind::While, 0, std::move(condition)});
}

}  // namespace engine
