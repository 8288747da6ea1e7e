#pragma once
// The listener list of a widget event (a button's click, a toggle's change). Listeners can be
// added and removed by connection, or bound under a key: binding a key again replaces the
// earlier listener, so a handler that is re-bound on every refresh is still called once.

#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    Connection AddListener(Listener f) { return _event.Subscribe(std::move(f)); }
    // Removed with its owner: skipped once `owner` is destroyed.
    Connection AddListener(const Object& owner, Listener f) { return _event.Subscribe(owner, std::move(f)); }
    void RemoveListener(Connection& c) { c.Disconnect(); }
    // Replaces the listener bound under `key`, if any.
    void SetListener(const std::string& key, Listener f) {
        RemoveListener(key);
        _keyed[key] = _event.Subscribe(std::move(f));
    }
    void RemoveListener(const std::string& key) {
        auto it = _keyed.find(key);
        if (it == _keyed.end()) return;
        it->second.Disconnect();
        _keyed.erase(it);
    }
    void RemoveAllListeners() {
        _event.Clear();
        _keyed.clear();
    }
    void Invoke(Args... args) const { _event.Raise(args...); }
    int listenerCount() const { return _event.ListenerCount(); }

private:
    Event<Args...> _event;
    std::map<std::string, Connection> _keyed;
};

}  // namespace engine
