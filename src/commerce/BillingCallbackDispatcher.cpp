/*
 * Passes work from any thread to a scene component through a locked queue, which is held by shared
 * pointer so that listeners can still add to it after the component is gone.
 */
#include "src/commerce/BillingCallbackDispatcher.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Kelvado::OnlineSdk {

engine::Ref<BillingCallbackDispatcher> BillingCallbackDispatcher::instance;

void BillingCallbackQueue::Enqueue(std::function<void()> action) {
    // An empty function is dropped here, since calling it in Drain would throw.
    if (!action) return;
    std::lock_guard lock(_mutex);
    _actions.push_back(std::move(action));
}

bool BillingCallbackQueue::TryTake(std::function<void()>& action) {
    std::lock_guard lock(_mutex);
    if (_actions.empty()) return false;
    action = std::move(_actions.front());
    _actions.pop_front();
    return true;
}

// The count is a snapshot; other threads may change it as soon as the lock is released.
std::size_t BillingCallbackQueue::Count() const {
    std::lock_guard lock(_mutex);
    return _actions.size();
}

BillingCallbackDispatcher& BillingCallbackDispatcher::EnsureInstance() {
    if (instance) return *instance;
    engine::GameObject& go = engine::GameObject::Create(ObjectName);
    engine::DontDestroyOnLoad(go);
    BillingCallbackDispatcher& dispatcher = go.AddComponent<BillingCallbackDispatcher>();
    instance = &dispatcher;
    return dispatcher;
}

void BillingCallbackDispatcher::Drain() {
    std::function<void()> action;
    while (_queue->TryTake(action)) {
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error("BillingCallbackDispatcher: a store callback failed: {0}", e.what());
        }
        // Releases the closure and its captures right after the run, also when it threw, instead
        // of holding them until the next take.
        action = nullptr;
    }
}

void BillingCallbackDispatcher::OnDestroy() {
    if (instance == this) instance.Reset();
}

}  // namespace Kelvado::OnlineSdk
