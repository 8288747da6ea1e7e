/*
 * Runs the application: it holds the scenes and the list of components, and drives component
 * callbacks from creation to destruction. A new component is awakened at once, or when the
 * outermost build ends, and then gets its start and update calls from Step. Destruction is
 * requested first and carried out later from a queue, so objects stay in memory while callbacks
 * run. Ticking uses cached index lists; code that makes a component able to tick must set
 * _tickingDirty, or the component is missed. Only the queue of posted actions is guarded by a
 * mutex.
 */
#include "engine/core/App.h"
#include "engine/core/TypeName.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Templates.h"

namespace engine {
namespace {

// The newest App. Destroying an older one leaves it alone, and destroying the newest leaves none
// current rather than going back to the older.
App* gCurrent = nullptr;

// Engine callbacks never let an exception escape into the frame loop: it is logged, and the
// frame goes on, the way the original engine treated script exceptions.
template <class F>
void Guarded(const Component& c, const char* hook, F&& f) {
    // Callers set their state flag before they come here, so a callback that throws counts as
    // having run and is not repeated.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in {0}.{1} on '{2}': {3}", typeid(c).name(), hook, c.gameObject().name(), e.what());
    } catch (...) {
        Log::Error("Exception in {0}.{1} on '{2}'", typeid(c).name(), hook, c.gameObject().name());
    }
}

// Appends the object and all its descendants, parents before children. The output list doubles as
// the work queue, which is why the loop uses an index: push_back may move the storage.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    std::size_t start = out.size();
    out.push_back(&root);
    for (std::size_t i = start; i < out.size(); ++i)
        for (Transform* child : out[i]->transform().children()) out.push_back(&child->gameObject());
}

}  // namespace

App::App()
    : _wallClock(std::make_shared<SystemWallClock>()),
      _routines(std::make_unique<RoutineScheduler>(_time)),
      _templates(std::make_unique<Templates>()) {
    if (gCurrent) Log::Error("A second App was created while one exists; the newest is current.");
    gCurrent = this;
    // Index -1 cannot match a registered scene, as those count from 0. Scene loads do not unload
    // this one, so its objects last until Shutdown.
    _persistent.reset(new Scene(*this, "DontDestroyOnLoad", -1));
}

App::~App() {
    // Runs while this App is still current, so OnDestroy callbacks can reach it through Current().
    Shutdown();
    _hooks.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

App& App::Current() {
    if (!gCurrent) {
        Log::Error("No App is running.");
        std::terminate();
    }
    return *gCurrent;
}

App* App::TryCurrent() { return gCurrent; }

void App::ReportMissingService(const std::type_info& type) {
    // The insert fails for a type already in the set, which limits the warning to one per type.
    if (!_missingServicesReported.insert(std::type_index(type)).second) return;
    Log::Warning("No {0} is registered; the calls that need it are skipped", TypeName(type));
}

// --- scenes ---------------------------------------------------------------------------------

int App::RegisterScene(std::string name, SceneBuilder build) {
    _sceneDefs.push_back({std::move(name), std::move(build)});
    return static_cast<int>(_sceneDefs.size()) - 1;
}

void App::LoadScene(std::string_view name) {
    // With duplicate names the scene registered first wins.
    for (std::size_t i = 0; i < _sceneDefs.size(); ++i)
        if (_sceneDefs[i].name == name) return LoadScene(static_cast<int>(i));
    Log::Error("Scene '{0}' couldn't be loaded because it has not been added to the build settings.", name);
}

void App::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index {0} couldn't be loaded: there are {1} scenes.", buildIndex,
                   sceneCountInBuildSettings());
        return;
    }
    // Within a frame the load waits for RunScenePhase, so the active scene is not torn down under
    // a running callback. A second request in the same frame replaces the first.
    if (_inFrame) _pendingLoad = buildIndex;
    else ActivateScene(buildIndex);
}

std::shared_ptr<AsyncOperation> App::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index {0} couldn't be loaded: there are {1} scenes.", buildIndex,
                   sceneCountInBuildSettings());
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_buildIndex = buildIndex;
    // The operation is shared with the caller, who can watch its progress and hold back activation
    // while RunScenePhase advances it.
    _asyncLoads.push_back(op);
    return op;
}

Scene& App::GetActiveScene() { return _active ? *_active : *_persistent; }

void App::RunScenePhase() {
    // The request is cleared before activation, so a LoadScene call made by the new scene's
    // builder is kept for the next frame instead of being overwritten.
    if (_pendingLoad >= 0) ActivateScene(std::exchange(_pendingLoad, -1));
    // One step per frame: first the load itself (progress 0.9), then, once allowed, activation.
    for (auto& op : std::vector(_asyncLoads)) {
        // The loop runs over a copy of the list because a builder may start another asynchronous
        // load, which would invalidate iterators into _asyncLoads.
        if (op->_progress < 0.9f) {
            op->_progress = 0.9f;
        } else if (op->allowSceneActivation) {
            ActivateScene(op->_buildIndex);
            op->_progress = 1.0f;
            op->_done = true;
        }
    }
    std::erase_if(_asyncLoads, [](auto& op) { return op->_done; });
}

void App::ActivateScene(int buildIndex) {
    // The old scene's OnDisable and OnDestroy calls finish before the new scene is created.
    if (_active) UnloadScene(*_active);
    const SceneDef& def = _sceneDefs[static_cast<std::size_t>(buildIndex)];
    _active.reset(new Scene(*this, def.name, buildIndex));
    // A raised depth holds back Awake until the builder has made all its objects. When the builder
    // throws a std::exception, EndBuild below is still reached, so the depth stays balanced and
    // what was built so far is awakened.
    ++_buildDepth;
    _building = _active.get();
    try {
        def.build(*_active);
    } catch (const std::exception& e) {
        Log::Error("Building scene '{0}' failed: {1}", def.name, e.what());
    }
    _building = nullptr;
    EndBuild();
}

void App::UnloadScene(Scene& scene) {
    // RequestDestroy only marks and queues, so the hierarchy does not change during this loop; the
    // queue then runs at once rather than at the end of the frame.
    for (GameObject* root : scene.GetRootGameObjects()) RequestDestroy(*root);
    RunDestroyQueue();
}

// --- creation and activation ----------------------------------------------------------------

void App::EndBuild() {
    // Builds can nest: going from 2 to 1 awakens nothing, and only the outermost end, reaching 0,
    // does.
    if (--_buildDepth > 0) return;
    RunPendingCreation();
}

void App::RunPendingCreation() {
    while (!_pendingCreation.empty()) {
        // The list is moved out first, since an Awake may itself build objects and re-enter this
        // method; the inner call then sees only the new entries.
        auto list = std::move(_pendingCreation);
        _pendingCreation.clear();
        // A component can be listed twice, by being added and by an activation during the build,
        // so the awoken flag is checked. Inactive ones are dropped here; ActivationChanged awakens
        // them when their object becomes active.
        for (Component* c : list)
            if (!c->_awoken && !c->_destroyCalled && c->gameObject().activeInHierarchy()) Awaken(*c);
    }
}

void App::ComponentAdded(Component& c) {
    // The order of this list is the order in which components get their Start and update calls.
    _components.push_back(&c);
    _tickingDirty = true;
    if (_buildDepth > 0) _pendingCreation.push_back(&c);
    else if (c.gameObject().activeInHierarchy()) Awaken(c);
}

void App::Awaken(Component& c) {
    // Set before the call, so an activation change made inside Awake does not awaken the component
    // again.
    c._awoken = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    // Everything is tested again because Awake may have disabled, deactivated or destroyed the
    // component, or already caused its OnEnable by toggling the object.
    if (c._enabled && !c._enableCalled && !c._destroyCalled && c.gameObject().activeInHierarchy()) {
        c._enableCalled = true;
        _tickingDirty = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void App::ActivationChanged(GameObject& root, bool nowActive) {
    std::vector<GameObject*> objects;
    CollectSubtree(root, objects);
    // The components are gathered before any callback runs, since a callback may add components or
    // change the hierarchy.
    std::vector<Component*> affected;
    for (GameObject* go : objects)
        for (auto& c : go->components()) affected.push_back(c.get());

    for (Component* c : affected) {
        if (c->_destroyCalled) continue;
        // Read anew for each component: a child switched off itself stays inactive under an active
        // parent, and an earlier callback may have switched the object back.
        bool active = c->gameObject().activeInHierarchy();
        if (nowActive && active) {
            if (!c->_awoken) {
                if (_buildDepth > 0) _pendingCreation.push_back(c);
                else Awaken(*c);
            } else if (c->_enabled && !c->_enableCalled) {
                c->_enableCalled = true;
                _tickingDirty = true;
                Guarded(*c, "OnEnable", [&] { c->OnEnable(); });
            }
        } else if (!nowActive && !active && c->_enableCalled) {
            // The ticking lists need no rebuild here, because ShouldTick tests this flag before
            // each call.
            c->_enableCalled = false;
            Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    if (!nowActive) _routines->StopInactive();
}

void App::SetComponentEnabled(Component& c, bool enabled) {
    // Nothing is lost by returning: Awaken and ActivationChanged look at the enabled flag when the
    // component's turn comes.
    if (!c._awoken || c._destroyCalled || !c.gameObject().activeInHierarchy()) return;
    // _enableCalled pairs the two callbacks, so setting the same state twice does nothing.
    if (enabled && !c._enableCalled) {
        c._enableCalled = true;
        _tickingDirty = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!enabled && c._enableCalled) {
        c._enableCalled = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// --- destruction ----------------------------------------------------------------------------

void App::RequestDestroy(Object& object) {
    if (object._destroyPending) return;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        std::vector<GameObject*> objects;
        CollectSubtree(*go, objects);
        // The whole subtree is marked now, which stops its ticking at once although the objects
        // live until the queue runs. Only the root is queued, and later requests for its
        // descendants return early.
        for (GameObject* o : objects) {
            o->_destroyPending = true;
            for (auto& c : o->components()) c->_destroyPending = true;
        }
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Can't destroy the Transform of '{0}'; destroy the object instead.", c->gameObject().name());
            return;
        }
        c->_destroyPending = true;
    }
    _destroyQueue.push_back(&object);
}

void App::RunDestroyQueue() {
    std::vector<std::unique_ptr<GameObject>> freedObjects;
    std::vector<std::unique_ptr<Component>> freedComponents;

    // Callbacks may request further destruction; the loop repeats until none is left, so those
    // objects go in the same pass.
    while (!_destroyQueue.empty()) {
        std::vector<std::shared_ptr<ObjectHandle>> queue;
        // Handles are taken for the whole batch before anything is processed. If a child was
        // queued before its parent, both are here, and whichever comes second must be able to tell
        // that its object is already dead.
        for (Object* o : _destroyQueue) queue.push_back(o->Handle());
        _destroyQueue.clear();

        for (auto& handle : queue) {
            Object* o = handle->object;
            if (!o) continue;  // went with an ancestor
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                std::vector<GameObject*> objects;
                CollectSubtree(*go, objects);
                // All OnDisable calls of the subtree come before the first OnDestroy, and the
                // hierarchy is taken apart only after both, so callbacks still find their parents,
                // children and sibling components.
                for (GameObject* obj : objects)
                    for (auto& c : obj->components())
                        if (c->_enableCalled) {
                            c->_enableCalled = false;
                            Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
                        }
                for (GameObject* obj : objects)
                    for (auto& c : obj->components())
                        if (c->_awoken && !c->_destroyCalled) {
                            c->_destroyCalled = true;
                            Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
                        }
                go->transform().DetachFromParent();
                for (GameObject* obj : objects) {
                    for (auto& c : obj->components()) {
                        // Also set for components that were not awakened, so an entry left in a
                        // pending list cannot awaken them later.
                        c->_destroyCalled = true;
                        c->MarkDead();
                    }
                    obj->MarkDead();
                    // Ownership moves from the scene to the local list, which keeps the memory
                    // valid for the raw pointers still held in _components.
                    if (auto owned = obj->scene().Release(obj)) freedObjects.push_back(std::move(owned));
                }
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (c->_enableCalled) {
                    c->_enableCalled = false;
                    Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
                }
                if (c->_awoken && !c->_destroyCalled) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
                c->_destroyCalled = true;
                c->MarkDead();
                auto& list = c->gameObject()._components;
                auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
                if (it != list.end()) {
                    freedComponents.push_back(std::move(*it));
                    list.erase(it);
                }
            }
        }
    }
    if (freedObjects.empty() && freedComponents.empty()) return;
    // These predicates dereference the components, so the lists must be purged before the memory
    // is freed. Removing entries shifts the indices, hence the rebuild of the ticking lists.
    std::erase_if(_components, [](Component* c) { return !c->Handle()->object; });
    _tickingDirty = true;
    std::erase_if(_pendingCreation, [](Component* c) { return !c->Handle()->object; });
    _routines->StopInactive();
    // Objects are freed last, after every callback of this pass has run.
    freedComponents.clear();
    freedObjects.clear();
}

// --- frame loop -----------------------------------------------------------------------------

Connection App::AddHook(FramePhase phase, std::function<void()> hook) { return _hooks[phase].Subscribe(std::move(hook)); }

void App::RunHooks(FramePhase phase) {
    // Looked up with find so that running a phase without hooks adds no entry to the map.
    auto it = _hooks.find(phase);
    if (it != _hooks.end()) it->second.Raise();
}

void App::Post(std::function<void()> action) {
    // Any thread may post; the action runs on the thread that calls Step, before components are
    // updated.
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(action));
}

void App::DrainPosted() {
    {
        std::lock_guard lock(_postMutex);
        if (_posted.empty()) return;  // most frames: no queue storage to make and free
    }
    std::deque<std::function<void()>> actions;
    {
        // The queue is swapped out under the lock and run without it, so an action can post
        // another one without deadlock; that one runs in the next frame.
        std::lock_guard lock(_postMutex);
        actions.swap(_posted);
    }
    for (auto& a : actions) {
        try {
            a();
        } catch (const std::exception& e) {
            Log::Error("Exception in a posted action: {0}", e.what());
        }
    }
}

bool App::ShouldTick(const Component& c) const {
    // _enableCalled stands for both enabled and active in the hierarchy. The object's own pending
    // mark is tested as well, for a component added after its object was marked.
    return c._awoken && c._enableCalled && !c._destroyCalled && !c._destroyPending &&
           !c.gameObject().IsDestroyPending();
}

void App::RefreshTicking() {
    if (!_tickingDirty) return;
    _tickingDirty = false;
    _ticking.clear();
    _unstarted.clear();
    // Both lists keep the order of _components and store indices, so a pass that finds its list
    // stale can go on in _components from the same place.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (!ShouldTick(*_components[i])) continue;
        _ticking.push_back(i);
        if (!_components[i]->_started) _unstarted.push_back(i);
    }
}

// Uses the cached list until a callback makes it stale, then walks _components from that position.
// With 10 components and the list 0, 3, 7, if 3 enables 5, the walk resumes at 4 and still reaches
// 5 and 7; had it enabled 1, that one would wait for the next pass.
template <class F>
void App::ForEachLiveComponent(F&& f) {
    // Components added during the pass wait for the next frame.
    std::size_t count = _components.size();
    std::size_t next = VisitListed(_ticking, [&](Component& c) {
        if (ShouldTick(c)) f(c);
    });
    if (!_tickingDirty) return;
    for (std::size_t i = next; i < count && i < _components.size(); ++i) {
        Component* c = _components[i];
        if (ShouldTick(*c)) f(*c);
    }
}

// Visits the listed components in order while no component can have become able to tick, and
// returns the index in _components after the last one visited. Once one can have (the list is
// stale), the caller goes on with every component from there: the same components get the same
// calls as if every component had been visited.
template <class F>
std::size_t App::VisitListed(const std::vector<std::size_t>& listed, F&& f) {
    RefreshTicking();
    std::size_t next = 0;
    for (std::size_t k = 0; k < listed.size() && !_tickingDirty; ++k) {
        // Stored before the call, so the position is right even if this call makes the list stale.
        next = listed[k] + 1;
        f(*_components[listed[k]]);
    }
    return next;
}

void App::StartNewComponents() {
    // Start runs for every enabled component before its first update, including components
    // created by another's Start.
    auto start = [&](Component& c) {
        if (!c._started && ShouldTick(c)) {
            // Set before the call: a Start that throws is not tried again, and the component gets
            // its updates from then on.
            c._started = true;
            Guarded(c, "Start", [&] { c.Start(); });
        }
    };
    std::size_t next = VisitListed(_unstarted, start);
    if (!_tickingDirty) {
        _unstarted.clear();  // each listed one has started or cannot tick until it is enabled again
        return;
    }
    // The size is read on each round, unlike in ForEachLiveComponent, so components added by a
    // Start are started in this same pass.
    for (std::size_t i = next; i < _components.size(); ++i) start(*_components[i]);
}

void App::Step(float dt) {
    if (_shutDown) return;
    if (dt < 0) dt = 0;
    // From here to the end of the frame LoadScene only records its request.
    _inFrame = true;
    _time._frameCount++;
    _time._unscaledDeltaTime = dt;
    // With a time scale of 0.5, a dt of 0.02 advances the scaled clock by 0.01 and the unscaled
    // one by 0.02.
    _time._deltaTime = dt * _time._timeScale;
    _time._time += _time._deltaTime;
    _time._unscaledTime += dt;
    _time._realtime += dt;

    // Input, posted actions, network and interface events come first, so components see their
    // effects in this frame's updates.
    RunHooks(FramePhase::Input);
    DrainPosted();
    RunHooks(FramePhase::Network);
    RunHooks(FramePhase::UiEvents);

    // A component that becomes able to tick later in the frame is not started yet, so the _started
    // tests below hold back its updates until the next frame.
    StartNewComponents();

    // Fixed steps follow unscaled time: what runs there (block moves) ignores the time scale.
    _time._fixedAccumulator += dt;
    int steps = 0;
    // With a fixed step of 0.02, a dt of 0.05 runs two steps and carries 0.01 over. The small
    // tolerance lets a sum that falls just short through rounding still count as a full step.
    while (_time._fixedAccumulator + 1e-7 >= _time._fixedDeltaTime && steps < Time::kMaxFixedStepsPerFrame) {
        _time._fixedAccumulator -= _time._fixedDeltaTime;
        _time._fixedTime += _time._fixedDeltaTime;
        _time._inFixedStep = true;
        ForEachLiveComponent([](Component& c) {
            if (c._started) Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); });
        });
        RunHooks(FramePhase::FixedStep);
        _time._inFixedStep = false;
        ++steps;
    }
    // A frame longer than the cap drops the excess rather than spiralling.
    if (steps == Time::kMaxFixedStepsPerFrame && _time._fixedAccumulator > _time._fixedDeltaTime)
        _time._fixedAccumulator = 0;

    ForEachLiveComponent([](Component& c) {
        if (c._started) Guarded(c, "Update", [&] { c.Update(); });
    });
    // Routines and tweens run between Update and LateUpdate, so LateUpdate works with the values
    // they set in this frame.
    _routines->Tick();
    RunHooks(FramePhase::Tweens);
    ForEachLiveComponent([](Component& c) {
        if (c._started) Guarded(c, "LateUpdate", [&] { c.LateUpdate(); });
    });

    // Scene changes and destruction wait until all updates are done and come before layout and
    // rendering, which therefore work on the remaining objects. A scene activated here is awakened
    // now, but its Start calls come in the next frame.
    RunScenePhase();
    RunDestroyQueue();
    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Render);
    _inFrame = false;
}

// --- application ----------------------------------------------------------------------------

void App::SetPaused(bool paused) {
    // Components are told before the event is raised, and only those able to tick are called.
    ForEachLiveComponent([&](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
    ApplicationPaused.Raise(paused);
}

void App::Quit() {
    // Keeps the notification to one time, as Shutdown calls this again. Quitting does not stop
    // Step; Shutdown does.
    if (_quitting) return;
    _quitting = true;
    ForEachLiveComponent([](Component& c) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
    ApplicationQuitting.Raise();
}

void App::Shutdown() {
    if (_shutDown) return;
    // Components hear of the quit while all objects still exist.
    Quit();
    _shutDown = true;
    // The active scene goes first, so its OnDestroy callbacks can still use objects of the
    // persistent scene.
    for (Scene* scene : {_active.get(), _persistent.get()}) {
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects()) RequestDestroy(*root);
        RunDestroyQueue();
    }
    _routines->Clear();
    _active.reset();
    _pendingCreation.clear();
    _components.clear();
    // The cached indices would point past the emptied list, so they must be rebuilt before the
    // next use.
    _tickingDirty = true;
}

int App::componentCount() const { return static_cast<int>(_components.size()); }

// --- templates ------------------------------------------------------------------------------

GameObject& Instantiate(const Template& t, Transform* parent) {
    App& app = App::Current();
    // Holds back Awake until the template has created its whole object tree.
    App::BuildScope scope(app);
    return t.create(parent);
}

GameObject& Instantiate(const Template& t, Vec3 worldPosition, Transform* parent) {
    App& app = App::Current();
    App::BuildScope scope(app);
    GameObject& go = t.create(parent);
    go.transform().SetRotationZ(0);
    // Placed while the build is still open, so Awake already sees the final position. The rotation
    // set by the template is replaced with 0.
    go.transform().SetPosition(worldPosition);
    return go;
}

GameObject* InstantiateByPath(std::string_view path, Transform* parent) {
    const Template* t = App::Current().templates().Find(path);
    // An unknown path gives nullptr, which the caller has to check.
    return t ? &Instantiate(*t, parent) : nullptr;
}

}  // namespace engine
