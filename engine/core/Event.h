#pragma once
// Multicast callbacks raised synchronously. A raise calls a snapshot of the subscribers taken
// when it starts: handlers subscribed during the raise are not called by it, handlers removed
// during it still are, all in subscription order. A handler that throws is logged and skipped.

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

namespace detail {
struct EventSlotBase {
    virtual ~EventSlotBase() = default;
};
struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual void Remove(const EventSlotBase* slot) = 0;
};
}  // namespace detail

// Token returned by Subscribe. Disconnect() removes that one subscription; it is safe after
// the event itself is gone. Copies refer to the same subscription.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCoreBase> core, std::weak_ptr<detail::EventSlotBase> slot)
        : _core(std::move(core)), _slot(std::move(slot)) {}
    void Disconnect() {
        if (auto core = _core.lock())
            if (auto slot = _slot.lock()) core->Remove(slot.get());
        _core.reset();
        _slot.reset();
    }
    bool IsConnected() const { return !_slot.expired() && !_core.expired(); }

private:
    std::weak_ptr<detail::EventCoreBase> _core;
    std::weak_ptr<detail::EventSlotBase> _slot;
};

// Disconnects on destruction; for members of components that subscribe for their lifetime.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : _c(std::move(c)) {}
    ScopedConnection(ScopedConnection&&) = default;
    ScopedConnection& operator=(ScopedConnection&& o) {
        if (this != &o) { _c.Disconnect(); _c = std::move(o._c); }
        return *this;
    }
    ~ScopedConnection() { _c.Disconnect(); }
    void Disconnect() { _c.Disconnect(); }

private:
    Connection _c;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection Subscribe(Handler handler) { return Add(std::move(handler), nullptr); }
    // The handler is skipped (and dropped) once `owner` is destroyed.
    Connection Subscribe(const Object& owner, Handler handler) { return Add(std::move(handler), owner.Handle()); }
    void Unsubscribe(Connection& connection) { connection.Disconnect(); }

    void Raise(Args... args) const {
        auto snapshot = _core->slots;
        for (auto& slot : snapshot) {
            if (slot->owner && !slot->owner->object) {
                _core->Remove(slot.get());
                continue;
            }
            try {
                slot->handler(args...);
            } catch (const std::exception& e) {
                Log::Error("Exception in event handler: {0}", e.what());
            }
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    bool HasListeners() const { return !_core->slots.empty(); }
    int ListenerCount() const { return static_cast<int>(_core->slots.size()); }
    void Clear() { _core->slots.clear(); }

private:
    struct Slot : detail::EventSlotBase {
        Handler handler;
        std::shared_ptr<ObjectHandle> owner;
    };
    struct Core : detail::EventCoreBase {
        std::vector<std::shared_ptr<Slot>> slots;
        void Remove(const detail::EventSlotBase* slot) override {
            auto it = std::find_if(slots.begin(), slots.end(), [&](auto& s) { return s.get() == slot; });
            if (it != slots.end()) slots.erase(it);
        }
    };

    Connection Add(Handler handler, std::shared_ptr<ObjectHandle> owner) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        slot->owner = std::move(owner);
        _core->slots.push_back(slot);
        return Connection(_core, slot);
    }

    std::shared_ptr<Core> _core;
};

}  // namespace engine
