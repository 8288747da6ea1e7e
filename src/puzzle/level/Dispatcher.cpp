/*
 * Queues actions under one lock and runs them in order on whichever thread calls InvokePending.
 */
#include "src/puzzle/level/Dispatcher.h"

namespace KelvadoPuzzle {

Dispatcher& Dispatcher::Instance() {
    static Dispatcher instance;
    return instance;
}

void Dispatcher::Invoke(std::function<void()> fn) {
    std::lock_guard guard(_lock);
    _pending.push_back(std::move(fn));
}

void Dispatcher::InvokePending() {
    // Held while the actions run, so the mutex has to be recursive: an action that calls Invoke
    // locks it again on this thread. Invoke from another thread waits until the drain ends.
    std::lock_guard guard(_lock);
    while (!_pending.empty()) {
        // Taken off the queue before it runs, so an action that throws is not run again by the
        // next drain.
        std::function<void()> action = std::move(_pending.front());
        _pending.pop_front();
        action();
    }
}

int Dispatcher::PendingCount() {
    std::lock_guard guard(_lock);
    return static_cast<int>(_pending.size());
}

}  // namespace KelvadoPuzzle
