/*
 * Passes a component's requests on to the App it reaches through its game object; the component
 * itself keeps just its own switch.
 */
#include "engine/core/Component.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }

// The object pointer is null until GameObject attaches the component, so a derived constructor
// must not call this.
App& Component::app() const { return _gameObject->app(); }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    app().SetComponentEnabled(*this, enabled);
}

Coroutine Component::StartCoroutine(Routine routine) {
    // An object already waiting for destruction is refused as well, with the same message.
    if (!_gameObject->activeInHierarchy() || IsDestroyPending()) {
        Log::Error("Coroutine couldn't be started because the game object '{0}' is inactive!", _gameObject->name());
        return {};
    }
    return app().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) { app().routines().Stop(routine); }

void Component::StopAllCoroutines() { app().routines().StopAllOf(*this); }

}  // namespace engine
