#pragma once
// Object templates: factories that build an object (with children and components) under a
// parent, and a registry of them by path ("UI/LoadingView"). Instantiating runs the creation
// and enable callbacks of the new objects after the factory has set them up.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

struct Template {
    std::string name;
    // Creates the root object under `parent` (nullptr: a root of the current scene) at local
    // origin and builds its contents.
    std::function<GameObject&(Transform* parent)> create;

    explicit operator bool() const { return static_cast<bool>(create); }
};

class Templates {
public:
    void Register(std::string path, Template t) { _byPath[std::move(path)] = std::move(t); }
    const Template* Find(std::string_view path) const {
        auto it = _byPath.find(std::string(path));
        return it == _byPath.end() ? nullptr : &it->second;
    }
    bool Has(std::string_view path) const { return Find(path) != nullptr; }

private:
    std::map<std::string, Template> _byPath;
};

// Under the parent with the template's local layout (local origin).
GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
// At a world position, without rotation, under the parent.
GameObject& Instantiate(const Template& t, Vec3 worldPosition, Transform* parent = nullptr);
// The registered template at `path`, or nullptr when there is none.
GameObject* InstantiateByPath(std::string_view path, Transform* parent = nullptr);

}  // namespace engine
