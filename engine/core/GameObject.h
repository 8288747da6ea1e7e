#pragma once
// A named object in a scene: an active flag, a tag and layer, a transform, components and
// children. Objects are created through the app (in the active scene or the scene being
// built) and destroyed at the end of the frame by `Destroy`.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an empty object at the origin, in the scene being built or else the active scene.
    // With a parent it becomes the parent's last child at local origin.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Same, with a subclass of Transform (for example a UI rectangle) as its transform.
    template <class TTransform>
    static GameObject& CreateWith(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }
    App& app() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // Adds a component. On an active object its Awake and OnEnable run before this returns
    // (unless a scene or template is being built, when they run once the build ends).
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
        return nullptr;
    }
    template <class T>
    T& GetOrAddComponent() {
        if (auto* t = GetComponent<T>()) return *t;
        return AddComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // The first active object with this name in the loaded scenes; a name with "/" is a path
    // from a root object.
    static GameObject* Find(std::string_view nameOrPath);

private:
    friend class App;
    friend class Scene;
    friend class Transform;
    friend class Component;

    GameObject(std::string name, Scene& scene);
    static GameObject& CreateBare(std::string name, Transform* parent);
    void Attach(std::unique_ptr<Component> component);
    void SetTransform(std::unique_ptr<Transform> transform, Transform* parent);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : _transform->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Scene* _scene;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
};

template <class TTransform>
GameObject& GameObject::CreateWith(std::string name, Transform* parent) {
    GameObject& go = CreateBare(std::move(name), parent);
    go.SetTransform(std::make_unique<TTransform>(), parent);
    return go;
}

// The first component of this type on an active object of the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false);

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

// Destroys an object (with its children) or a single component at the end of the frame.
void Destroy(Object* object);
inline void Destroy(Object& object) { Destroy(&object); }
template <class T>
void Destroy(const Ref<T>& ref) {
    if (auto* p = ref.Get()) Destroy(static_cast<Object*>(p));
}

// Keeps a root object (and its children) alive across scene loads. A child is first made a root.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine

#include "engine/core/App.h"

namespace engine {

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    App::Current().ForEachObject([&](GameObject& go) {
        if (go.IsDestroyPending() || (!includeInactive && !go.activeInHierarchy())) return false;
        found = go.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

}  // namespace engine
