#pragma once
// A loaded scene: the objects it owns and its root objects in order. Scenes are registered with
// the app by name, in build order, with a function that builds their contents.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class App;
class GameObject;

class Scene {
public:
    ~Scene();
    const std::string& name() const { return _name; }
    // Position in build order; -1 for the scene of objects kept alive across loads.
    int buildIndex() const { return _buildIndex; }
    std::vector<GameObject*> GetRootGameObjects() const { return _roots; }
    int objectCount() const { return static_cast<int>(_objects.size()); }
    App& app() const { return *_app; }

private:
    friend class App;
    friend class GameObject;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject&);

    Scene(App& app, std::string name, int buildIndex);
    void AddRoot(GameObject* object, int index = -1);
    void RemoveRoot(GameObject* object);
    int RootIndex(const GameObject* object) const;
    // Moves ownership of an object and its descendants into another scene.
    void TransferTo(GameObject& object, Scene& other);
    std::unique_ptr<GameObject> Release(GameObject* object);

    App* _app;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _objects;  // every object, in creation order
    std::vector<GameObject*> _roots;
};

using SceneBuilder = std::function<void(Scene&)>;

// Progress of an asynchronous scene load. Progress stops at 0.9 until activation is allowed;
// the scene then activates in the frame's load phase and the operation is done.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation = true;

private:
    friend class App;
    int _buildIndex = 0;
    float _progress = 0;
    bool _done = false;
};

}  // namespace engine
