#pragma once
// The level builder's main-thread action queue: actions queued now run, in order, at the next
// drain (once per frame). An action queued while the queue drains runs in the same pass.

#include <deque>
#include <functional>
#include <mutex>

namespace KelvadoPuzzle {

class IDispatcher {
public:
    virtual ~IDispatcher() = default;
    virtual void Invoke(std::function<void()> fn) = 0;
};

class Dispatcher : public IDispatcher {
public:
    // Created on first use.
    static Dispatcher& Instance();

    void Invoke(std::function<void()> fn) override;
    // Runs every queued action. If one throws, the error propagates and the actions still
    // queued stay for the next drain.
    void InvokePending();
    int PendingCount();

private:
    std::recursive_mutex _lock;
    std::deque<std::function<void()>> _pending;
};

}  // namespace KelvadoPuzzle
