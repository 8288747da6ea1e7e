#pragma once
// Steps the time-driven world components (particle systems, animators) once per frame in the
// app's tween phase, after Update and the routines, in creation order. Components join while
// enabled; the service is created on first use and lives as long as the app.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class App;
class Component;

// Implemented by components that advance with frame time.
class ISimulated {
public:
    virtual ~ISimulated() = default;
    virtual void Simulate(float scaledDt, float unscaledDt) = 0;
};

class WorldSimulation {
public:
    explicit WorldSimulation(App& app);
    static WorldSimulation& For(App& app);

    void Add(Component& component, ISimulated& simulated);
    void Remove(const Component& component);
    int count() const { return static_cast<int>(_entries.size()); }

private:
    struct Entry {
        std::uint64_t id;
        Component* component;
        ISimulated* simulated;
    };
    void Tick();

    App& _app;
    std::vector<Entry> _entries;   // kept sorted by instance id (creation order)
    std::vector<Entry> _stepping;  // the entries of the step under way (kept for its storage)
    std::uint64_t _changes = 0;    // joins and leaves so far
    ScopedConnection _hook;
};

}  // namespace engine
