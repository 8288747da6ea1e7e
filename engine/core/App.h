#pragma once
// The engine instance: scenes, the frame loop, the clocks, routines and the services the
// platform modules register. One App exists at a time; `App::Current()` finds it.
//
// One frame (`Step`), in order:
//   Input hooks → main-thread queue → network hooks → UI-event hooks → fixed steps (FixedUpdate, fixed hooks)
//   → Start for new components → Update → routines and task waits → tween hooks → LateUpdate
//   → scene load / activation → end-of-frame destruction → layout hooks → render hooks.

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace engine {

class Component;
class GameObject;
class RoutineScheduler;
class Templates;

// What reading a seam does when nothing is registered for it.
enum class WhenMissing { Log, Ignore };

enum class FramePhase { Input, Network, UiEvents, FixedStep, Tweens, Layout, Render };

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App& Current();
    static App* TryCurrent();

    // --- scenes ---
    int RegisterScene(std::string name, SceneBuilder build);
    int sceneCountInBuildSettings() const { return static_cast<int>(_sceneDefs.size()); }
    // Single-mode load: replaces the loaded scene in this frame's load phase (at once when no
    // frame is running). Unknown names and indices are logged and ignored.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // The loaded scene (or, before any load, the scene of kept-alive objects).
    Scene& GetActiveScene();
    Scene& persistentScene() { return *_persistent; }
    bool HasActiveScene() const { return _active != nullptr; }

    // --- frame loop ---
    void Step(float dt);
    Time& time() { return _time; }
    const Time& time() const { return _time; }
    bool InFrame() const { return _inFrame; }
    // Runs the hook in that phase of every frame (fixed-step hooks once per fixed step).
    Connection AddHook(FramePhase phase, std::function<void()> hook);
    // Thread-safe: runs the action on the main thread early in the next frame.
    void Post(std::function<void()> action);

    // --- application ---
    void SetPaused(bool paused);
    // Runs the quit callbacks (and ApplicationQuitting) once; objects stay until Shutdown.
    void Quit();
    bool isQuitting() const { return _quitting; }
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    // Destroys every object (disable and destroy callbacks) and all routines.
    void Shutdown();
    Event<bool> ApplicationPaused;
    Event<> ApplicationQuitting;

    WallClock& wallClock() { return *_wallClock; }
    void SetWallClock(std::shared_ptr<WallClock> clock) { _wallClock = std::move(clock); }

    int screenWidth() const { return _screenWidth; }
    int screenHeight() const { return _screenHeight; }
    void SetScreenSize(int width, int height) { _screenWidth = width; _screenHeight = height; }

    RoutineScheduler& routines() { return *_routines; }
    Templates& templates() { return *_templates; }

    // Services: the platform modules' (preference store, web requests, ...) and the seams
    // through which a lower layer of the game reaches a higher one. A seam is a small interface
    // the lower layer declares; the composition root registers the higher layer's implementation
    // here, so every App brings its own. `GetService` is for optional lookups; seams are read
    // with `UseService` (or `engine::UseService<T>()`), which logs once per App and type when
    // nothing is registered, unless the seam is optional (`WhenMissing::Ignore`: its owner may
    // not be part of this game, and the caller has a sound fallback).
    template <class T>
    void SetService(std::shared_ptr<T> service) { _services[std::type_index(typeid(T))] = std::move(service); }
    template <class T>
    T* GetService() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : std::any_cast<std::shared_ptr<T>>(it->second).get();
    }
    template <class T>
    T* UseService(WhenMissing whenMissing = WhenMissing::Log) {
        if (T* service = GetService<T>()) return service;
        if (whenMissing == WhenMissing::Log) ReportMissingService(typeid(T));
        return nullptr;
    }
    // Drops a service (a registration made by a scene that is going away).
    template <class T>
    void RemoveService() { _services.erase(std::type_index(typeid(T))); }

    // While a build runs, creation and enable callbacks wait until the outermost build ends,
    // so builders can set fields first. Scenes and templates are built this way.
    class BuildScope {
    public:
        explicit BuildScope(App& app) : _app(app) { ++_app._buildDepth; }
        ~BuildScope() { _app.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        App& _app;
    };
    Scene* sceneBeingBuilt() const { return _building; }

    // Calls f on every object of the loaded scene, then on the kept-alive ones, in creation
    // order, until f returns true.
    template <class F>
    void ForEachObject(F&& f);

    // Number of live components (for diagnostics and tests).
    int componentCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend void Destroy(Object*);

    struct SceneDef {
        std::string name;
        SceneBuilder build;
    };
    struct Hook {
        std::function<void()> fn;
    };

    void ReportMissingService(const std::type_info& type);
    void EndBuild();
    void RunPendingCreation();
    void ComponentAdded(Component& c);
    void Awaken(Component& c);
    void ActivationChanged(GameObject& root, bool nowActive);
    void SetComponentEnabled(Component& c, bool enabled);
    void RequestDestroy(Object& object);
    void RunDestroyQueue();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void UnloadScene(Scene& scene);
    void ActivateScene(int buildIndex);
    void RunScenePhase();
    void RunHooks(FramePhase phase);
    void DrainPosted();
    bool ShouldTick(const Component& c) const;
    template <class F>
    void ForEachLiveComponent(F&& f);
    template <class F>
    std::size_t VisitListed(const std::vector<std::size_t>& listed, F&& f);
    void RefreshTicking();
    void StartNewComponents();

    Time _time;
    std::shared_ptr<WallClock> _wallClock;
    std::vector<SceneDef> _sceneDefs;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    Scene* _building = nullptr;
    int _pendingLoad = -1;
    std::vector<std::shared_ptr<AsyncOperation>> _asyncLoads;

    std::vector<Component*> _components;  // live components in creation order (null = removed)
    // Positions in _components of the components that could tick, and of those not yet started,
    // when the lists were made: a component disabled or inactive costs nothing per frame. Stale
    // (rebuilt before the next pass) once a component is added, enabled or freed.
    std::vector<std::size_t> _ticking, _unstarted;
    bool _tickingDirty = true;
    std::vector<Component*> _pendingCreation;
    std::vector<Object*> _destroyQueue;
    int _buildDepth = 0;

    std::map<FramePhase, Event<>> _hooks;
    std::mutex _postMutex;
    std::deque<std::function<void()>> _posted;

    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<Templates> _templates;
    std::map<std::type_index, std::any> _services;
    std::set<std::type_index> _missingServicesReported;

    int _screenWidth = 540, _screenHeight = 960;
    bool _inFrame = false;
    bool _quitting = false;
    bool _quitRequested = false;
    bool _shutDown = false;
};

template <class F>
void App::ForEachObject(F&& f) {
    for (Scene* scene : {_active.get(), _persistent.get()}) {
        if (!scene) continue;
        for (std::size_t i = 0; i < scene->_objects.size(); ++i)
            if (f(*scene->_objects[i])) return;
    }
}

// The seam T of the current App: nullptr when there is no App, or (logged once) when the
// composition root registered none.
template <class T>
T* UseService(WhenMissing whenMissing = WhenMissing::Log) {
    App* app = App::TryCurrent();
    return app ? app->UseService<T>(whenMissing) : nullptr;
}

}  // namespace engine
