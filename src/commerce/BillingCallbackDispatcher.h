#pragma once
// Carries the store library's callbacks, which arrive on the library's own threads, to the
// main thread: any thread appends to the queue under its lock; once per frame the dispatcher
// takes one action at a time under the lock and runs it outside the lock, until none is left.
// It lives on a persistent object "GooglePlayBillingDispatcher", one per App.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Kelvado::OnlineSdk {

// The queue itself, shared with the listeners that fill it, so a listener never touches a
// scene object from another thread.
class BillingCallbackQueue {
public:
    void Enqueue(std::function<void()> action);
    // Takes the oldest action; false when the queue is empty.
    bool TryTake(std::function<void()>& action);
    std::size_t Count() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _actions;
};

class BillingCallbackDispatcher : public engine::Component {
public:
    static constexpr const char* ObjectName = "GooglePlayBillingDispatcher";

    static BillingCallbackDispatcher& EnsureInstance();
    static BillingCallbackDispatcher* Instance() { return instance.Get(); }

    // Thread-safe.
    void Enqueue(std::function<void()> action) { _queue->Enqueue(std::move(action)); }
    const std::shared_ptr<BillingCallbackQueue>& Queue() const { return _queue; }
    // Runs every queued action (also those queued while draining). An action that throws is
    // logged and the rest still run.
    void Drain();

protected:
    void Update() override { Drain(); }
    void OnDestroy() override;

private:
    static engine::Ref<BillingCallbackDispatcher> instance;
    std::shared_ptr<BillingCallbackQueue> _queue = std::make_shared<BillingCallbackQueue>();
};

}  // namespace Kelvado::OnlineSdk
