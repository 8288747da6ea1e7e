/*
 * Runs coroutines in step with the frame loop: routines tied to a host component, and suspended
 * tasks that may have a host. A suspending coroutine leaves a wait request through SetRoutineWait
 * or ScheduleTaskWait, and Tick resumes it once the clock, the frame count or a condition allows.
 * Nested routines share the state of the outermost one, whose `current` names the coroutine to
 * resume next.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Task.h"

namespace engine {

// --- Routine --------------------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // A nested routine hands control straight back to its parent in the same frame, so later
        // resumes must go to the parent.
        p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    // The outermost routine has no one to continue; the no-op handle returns control to whoever
    // called resume.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    auto& child = _h.promise();
    // Sharing the parent's state makes the child's waits count as waits of the whole routine.
    // Returning the child's handle starts it at once, without waiting for a frame.
    child.state = parent.promise().state;
    child.continuation = parent;
    child.state->current = _h;
    return _h;
}

void Routine::await_resume() {
    // An exception in a child surfaces in the parent at its co_await, where the parent can catch
    // it.
    if (_h && _h.promise().exception) std::rethrow_exception(_h.promise().exception);
}

namespace detail {

void SetRoutineWait(RoutineState& state, std::coroutine_handle<> handle, WaitRequest request) {
    App::Current().routines().SetWait(state, handle, std::move(request));
}

void ScheduleTaskWait(std::coroutine_handle<> handle, std::shared_ptr<ObjectHandle> host, WaitRequest request) {
    App::Current().routines().AddTaskWait(handle, std::move(host), std::move(request));
}

double RealtimeNow() { return App::Current().time().realtimeSinceStartup(); }

std::string TaskStateBase::ErrorMessage() const {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace detail

// Awaits the tasks in list order and goes on after a failure, so each one has ended before this
// does. Only the first exception in list order is rethrown; later ones are dropped.
Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

// --- RoutineScheduler -----------------------------------------------------------------------

namespace {
// Guards float sums of frame times (15 frames of 1/60 s must count as 0.25 s).
constexpr double kTimeEpsilon = 1e-6;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

Coroutine RoutineScheduler::Start(Component& host, Routine routine) {
    auto state = std::make_shared<detail::RoutineState>();
    state->host = host.Handle();
    state->hostComponent = &host;
    state->top = routine.Release();
    if (!state->top) return {};
    state->top.promise().state = state.get();
    state->current = state->top;
    _routines.push_back(state);
    // Runs the routine up to its first suspension before Start returns, so the returned Coroutine
    // may already be finished.
    Resume(state);
    return Coroutine(state);
}

void RoutineScheduler::Stop(const Coroutine& routine) {
    if (auto& s = routine.State()) Kill(*s);
}

void RoutineScheduler::StopAllOf(const Component& host) {
    // Walks a copy, because Kill can destroy a coroutine frame and the destructors of its locals
    // may start routines, changing the list.
    for (auto& s : std::vector(_routines))
        if (s->hostComponent == &host) Kill(*s);
}

void RoutineScheduler::StopInactive() {
    for (auto& s : std::vector(_routines)) {
        if (s->done || s->stopped) continue;
        // The handle is checked first, since `hostComponent` dangles once the host has been
        // destroyed.
        auto* host = s->host->object ? s->hostComponent : nullptr;
        if (!host || !host->gameObject().activeInHierarchy()) Kill(*s);
    }
}

void RoutineScheduler::SetWait(detail::RoutineState& state, std::coroutine_handle<> handle, WaitRequest request) {
    // This may be a nested coroutine rather than `top`; Resume continues from here.
    state.current = handle;
    state.waitUntil = 0;
    if (request.kind == WaitKind::ScaledSeconds) state.waitUntil = _time.time() + request.seconds;
    if (request.kind == WaitKind::RealSeconds) state.waitUntil = _time.realtimeSinceStartup() + request.seconds;
    // Requested in frame 10, a frame wait is due from frame 11. Timed waits use the absolute
    // `waitUntil` instead: 0.25 s asked for at time 2.0 is due at 2.25.
    state.readyFrame = _time.frameCount() + 1;
    state.wait = std::move(request);
}

void RoutineScheduler::AddTaskWait(std::coroutine_handle<> handle, std::shared_ptr<ObjectHandle> host,
                                   WaitRequest request) {
    TaskWait w{handle, std::move(host), std::move(request), 0, _time.frameCount() + 1};
    if (w.request.kind == WaitKind::ScaledSeconds) w.until = _time.time() + w.request.seconds;
    if (w.request.kind == WaitKind::RealSeconds) w.until = _time.realtimeSinceStartup() + w.request.seconds;
    _taskWaits.push_back(std::move(w));
}

bool RoutineScheduler::IsDue(const WaitRequest& request, double until, int readyFrame) const {
    switch (request.kind) {
        case WaitKind::None: return true;
        case WaitKind::Frame: return _time.frameCount() >= readyFrame;
        case WaitKind::ScaledSeconds: return _time.time() + kTimeEpsilon >= until;
        case WaitKind::RealSeconds: return _time.realtimeSinceStartup() + kTimeEpsilon >= until;
        case WaitKind::Until: return request.condition();
        case WaitKind::While: return !request.condition();
    }
    return true;
}

void RoutineScheduler::Tick() {
    // Routines started or re-armed during this pass wait for the next frame.
    std::size_t count = _routines.size();
    // The second bound matters when a resumed routine clears the scheduler and the list shrinks
    // below `count`.
    for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
        // Copies the shared pointer, because resuming may grow or clear the list and a reference
        // into it would dangle.
        auto state = _routines[i];
        if (state->done || state->stopped || state->running) continue;
        Component* host = state->host->object ? state->hostComponent : nullptr;
        if (!host || !host->gameObject().activeInHierarchy()) {
            // Deactivating the host ends its routines for good; they do not continue when it
            // becomes active again.
            Kill(*state);
            continue;
        }
        if (host->IsDestroyPending() || host->gameObject().IsDestroyPending()) continue;
        if (!IsDue(state->wait, state->waitUntil, state->readyFrame)) continue;
        Resume(state);
    }

    // Due waits are moved out before any is resumed, because a resumed task may add a new wait and
    // reallocate `_taskWaits`. Such new waits are first examined in the next Tick.
    std::vector<TaskWait> due;
    std::size_t waits = _taskWaits.size();
    for (std::size_t i = 0; i < waits; ++i) {
        auto& w = _taskWaits[i];
        if (w.host && !w.host->object) {
            due.push_back(std::move(w));
            // Moving a coroutine handle only copies it, so it is cleared here to mark the entry
            // for the erase below.
            w.handle = {};
            continue;
        }
        if (IsDue(w.request, w.until, w.readyFrame)) {
            due.push_back(std::move(w));
            w.handle = {};
        }
    }
    std::erase_if(_taskWaits, [](const TaskWait& w) { return !w.handle; });
    for (auto& w : due) {
        // Checked again because a task resumed earlier in this loop may have destroyed the host.
        if (w.host && !w.host->object) w.handle.destroy();  // its component is gone: abandon
        else w.handle.resume();
    }
    Compact();
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineState>& state) {
    state->running = true;
    // Must be reset before resuming: the coroutine sets its next wait while it runs, and a later
    // reset would wipe it.
    state->wait = {WaitKind::None, 0, {}};
    state->current.resume();
    state->running = false;
    if (state->done || state->stopped) Finish(*state);
}

void RoutineScheduler::Finish(detail::RoutineState& state) {
    // `top` is empty after the first teardown, so a second call does nothing and the frame is
    // destroyed only once.
    if (!state.top) return;
    if (state.done && state.top.promise().exception) {
        try {
            std::rethrow_exception(state.top.promise().exception);
        } catch (const std::exception& e) {
            Log::Error("Exception in routine: {0}", e.what());
        } catch (...) {
            Log::Error("Exception in routine: unknown error");
        }
    }
    state.top.destroy();
    state.top = {};
    state.current = {};
    // Set for stopped routines too, so both endings leave the same final state.
    state.done = true;
}

void RoutineScheduler::Kill(detail::RoutineState& state) {
    if (state.done && !state.top) return;
    state.stopped = true;
    // A routine that stops itself is torn down once it suspends.
    if (!state.running) Finish(state);
}

void RoutineScheduler::Compact() {
    // Tick calls this after its passes, so entries do not shift under its index while routines
    // run.
    std::erase_if(_routines, [](const auto& s) { return !s->top; });
}

void RoutineScheduler::Clear() {
    // Moved to a local first, because destructors run by destroying a frame may call back into the
    // scheduler.
    auto routines = std::move(_routines);
    _routines.clear();
    for (auto& s : routines) {
        s->stopped = true;
        // A running frame cannot be destroyed; it is only marked stopped, and Resume finishes it
        // when it suspends.
        if (s->top && !s->running) {
            s->top.destroy();
            s->top = {};
        }
    }
    // Repeats because destroying a frame may register further waits.
    while (!_taskWaits.empty()) {
        auto waits = std::move(_taskWaits);
        _taskWaits.clear();
        for (auto& w : waits)
            if (w.handle) w.handle.destroy();
    }
}

int RoutineScheduler::routineCount() const {
    // Finished routines stay listed until Compact, so only those that still have a frame are
    // counted.
    return static_cast<int>(std::count_if(_routines.begin(), _routines.end(), [](auto& s) { return s->top; }));
}

}  // namespace engine
