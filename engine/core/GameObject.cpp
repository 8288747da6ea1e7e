/*
 * Creates game objects inside a scene, attaches their components and answers questions about
 * activity and lookup. CreateBare gives the scene ownership of the object, and SetTransform then
 * places it in the hierarchy; most other calls rely on that transform. Changes that affect
 * lifecycle callbacks are reported to the App, which acts on them.
 */
#include "engine/core/GameObject.h"

#include "engine/core/App.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : _scene(&scene) { _name = std::move(name); }

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return CreateWith<Transform>(std::move(name), parent);
}

GameObject& GameObject::CreateBare(std::string name, Transform* parent) {
    App& app = App::Current();
    // A parent decides the scene, so a child lives in the same one; otherwise a scene under
    // construction takes precedence over the loaded one.
    Scene& scene = parent ? parent->gameObject().scene()
                          : (app.sceneBeingBuilt() ? *app.sceneBeingBuilt() : app.GetActiveScene());
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject& go = *owned;
    scene._objects.push_back(std::move(owned));
    return go;
}

App& GameObject::app() const { return _scene->app(); }

bool GameObject::activeInHierarchy() const {
    // One switched-off ancestor is enough to make the object inactive, whatever its own flag says.
    for (const Transform* t = _transform; t; t = t->parent())
        if (!t->gameObject()._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool before = activeInHierarchy();
    _activeSelf = active;
    bool after = activeInHierarchy();
    // The App hears only of a change in the effective state. Under an inactive parent the flag
    // flips silently and takes effect when the parent is activated.
    if (before != after) app().ActivationChanged(*this, after);
}

void GameObject::SetTransform(std::unique_ptr<Transform> transform, Transform* parent) {
    _transform = transform.get();
    transform->_gameObject = this;
    if (parent) {
        _transform->_parent = parent;
        parent->_children.push_back(_transform);
    } else {
        _scene->AddRoot(this);
    }
    // The transform stays first in the component list, and its links are complete before the App
    // learns of it.
    _components.insert(_components.begin(), std::move(transform));
    app().ComponentAdded(*_transform);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The back pointer must be set before ComponentAdded, because the component finds its App
    // through it.
    component->_gameObject = this;
    Component& c = *component;
    _components.push_back(std::move(component));
    app().ComponentAdded(c);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    App& app = App::Current();
    GameObject* found = nullptr;
    if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        auto rootName = nameOrPath.substr(0, slash);
        app.ForEachObject([&](GameObject& go) {
            if (go.transform().parent() || go.name() != rootName || !go.activeInHierarchy()) return false;
            // For "A/B/C" the root must be named "A" and "B/C" is looked up below it. If that
            // fails, the search moves on to the next root called "A".
            Transform* t = go.transform().Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
            return found != nullptr;
        });
        return found;
    }
    app.ForEachObject([&](GameObject& go) {
        if (go.name() == nameOrPath && go.activeInHierarchy() && !go.IsDestroyPending()) found = &go;
        return found != nullptr;
    });
    return found;
}

void Destroy(Object* object) {
    if (!object) return;
    // With no App running the request is dropped.
    if (auto* app = App::TryCurrent()) app->RequestDestroy(*object);
}

void DontDestroyOnLoad(GameObject& object) {
    // The object is made a root first, so it does not stay attached to a parent in the scene it
    // leaves.
    if (object.transform().parent()) object.transform().SetParent(nullptr, true);
    Scene& persistent = object.app().persistentScene();
    if (&object.scene() != &persistent) object.scene().TransferTo(object, persistent);
}

}  // namespace engine
