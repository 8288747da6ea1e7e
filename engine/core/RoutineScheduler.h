#pragma once
// Runs the routines of every component and the frame and timer waits of tasks, once per frame.

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : _time(time) {}
    ~RoutineScheduler();

    Coroutine Start(Component& host, Routine routine);
    void Stop(const Coroutine& routine);
    void StopAllOf(const Component& host);
    // Stops routines whose host is no longer active in the hierarchy (or is gone).
    void StopInactive();
    // Resumes every routine and task whose wait is over. Waits registered during this call
    // are looked at from the next frame on.
    void Tick();
    // Destroys every routine and pending task wait.
    void Clear();

    void SetWait(detail::RoutineState& state, std::coroutine_handle<> handle, WaitRequest request);
    void AddTaskWait(std::coroutine_handle<> handle, std::shared_ptr<ObjectHandle> host, WaitRequest request);

    int routineCount() const;
    int taskWaitCount() const { return static_cast<int>(_taskWaits.size()); }

private:
    struct TaskWait {
        std::coroutine_handle<> handle;
        std::shared_ptr<ObjectHandle> host;
        WaitRequest request;
        double until = 0;
        int readyFrame = 0;
    };

    bool IsDue(const WaitRequest& request, double until, int readyFrame) const;
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    void Finish(detail::RoutineState& state);
    void Kill(detail::RoutineState& state);
    void Compact();

    const Time& _time;
    std::vector<std::shared_ptr<detail::RoutineState>> _routines;
    std::vector<TaskWait> _taskWaits;
};

}  // namespace engine
