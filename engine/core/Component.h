#pragma once
// Behaviour attached to a game object. The frame loop calls the lifecycle hooks in this order:
// Awake (on creation), OnEnable, Start (before the first Update), Update, FixedUpdate (fixed
// steps), LateUpdate, OnApplicationPause, OnApplicationQuit, OnDisable, OnDestroy.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class App;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    App& app() const;

    // Whether this component's own switch is on (the object may still be inactive).
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine hosted by this component. It runs at once up to its first wait and stops
    // when this component's object is deactivated or destroyed. Refused (with an error line and
    // an empty handle) when the host is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class App;
    friend class GameObject;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyCalled = false;
};

}  // namespace engine
