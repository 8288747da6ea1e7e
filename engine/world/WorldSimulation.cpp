/*
 * Calls Simulate on registered components from a hook in the app's tween phase. Add and Remove
 * keep _entries sorted by instance id, and Tick walks a copy of it, so both may be called from
 * inside Simulate. While _changes stays the same during a step, Tick can skip looking entries up.
 */
#include "engine/world/WorldSimulation.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"

namespace engine {

WorldSimulation::WorldSimulation(App& app) : _app(app) {
    // The callback captures this, so the object must stay at one address while hooked.
    _hook = app.AddHook(FramePhase::Tweens, [this] { Tick(); });
}

WorldSimulation& WorldSimulation::For(App& app) {
    if (auto* s = app.GetService<WorldSimulation>()) return *s;
    auto created = std::make_shared<WorldSimulation>(app);
    app.SetService(created);
    return *created;
}

void WorldSimulation::Add(Component& component, ISimulated& simulated) {
    std::uint64_t id = component.GetInstanceID();
    auto it = std::lower_bound(_entries.begin(), _entries.end(), id, [](const Entry& e, std::uint64_t v) { return e.id < v; });
    // A repeated Add changes neither the list nor the change count.
    if (it != _entries.end() && it->id == id) return;
    _entries.insert(it, {id, &component, &simulated});
    ++_changes;
}

void WorldSimulation::Remove(const Component& component) {
    std::uint64_t id = component.GetInstanceID();
    auto it = std::lower_bound(_entries.begin(), _entries.end(), id, [](const Entry& e, std::uint64_t v) { return e.id < v; });
    if (it != _entries.end() && it->id == id) {
        _entries.erase(it);
        ++_changes;
    }
}

void WorldSimulation::Tick() {
    if (_entries.empty()) return;
    float dt = _app.time().deltaTime(), unscaled = _app.time().unscaledDeltaTime();
    // A component may leave (or another join) while the list is stepped: the entries listed at
    // the start are stepped if they are still listed when their turn comes.
    _stepping.assign(_entries.begin(), _entries.end());
    std::uint64_t changes = _changes;
    for (const Entry& e : _stepping) {
        // This must be settled before e.component is dereferenced, since a component removed
        // earlier in the step may no longer exist.
        bool stillListed = changes == _changes ||
                           std::binary_search(_entries.begin(), _entries.end(), e,
                                              [](const Entry& a, const Entry& b) { return a.id < b.id; });
        if (stillListed && e.component->isActiveAndEnabled()) e.simulated->Simulate(dt, unscaled);
    }
}

}  // namespace engine
