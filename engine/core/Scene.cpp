/*
 * Maintains a scene's two lists: the objects it owns and the ordered, non-owning list of roots.
 * Release gives up ownership of a single object and leaves the root list alone. TransferTo builds
 * on it to move a whole subtree, and carries the root entry over when there was one.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(App& app, std::string name, int buildIndex)
    : _app(&app), _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

void Scene::AddRoot(GameObject* object, int index) {
    // Removing first prevents duplicates and makes the index count without the object: moving A to
    // 2 in {A, B, C} gives {B, C, A}.
    std::erase(_roots, object);
    if (index < 0 || index > static_cast<int>(_roots.size())) _roots.push_back(object);
    else _roots.insert(_roots.begin() + index, object);
}

void Scene::RemoveRoot(GameObject* object) { std::erase(_roots, object); }

int Scene::RootIndex(const GameObject* object) const {
    auto it = std::find(_roots.begin(), _roots.end(), object);
    return it == _roots.end() ? -1 : static_cast<int>(it - _roots.begin());
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& o) { return o.get() == object; });
    if (it == _objects.end()) return nullptr;
    auto owned = std::move(*it);
    _objects.erase(it);
    return owned;
}

void Scene::TransferTo(GameObject& object, Scene& other) {
    bool wasRoot = RootIndex(&object) >= 0;
    if (wasRoot) RemoveRoot(&object);
    std::vector<GameObject*> subtree{&object};
    // Walks by index because push_back may reallocate the vector during the loop.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->gameObject());
    for (GameObject* go : subtree) {
        if (auto owned = Release(go)) {
            go->_scene = &other;
            other._objects.push_back(std::move(owned));
        }
    }
    if (wasRoot) other.AddRoot(&object);
}

}  // namespace engine
