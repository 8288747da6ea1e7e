#pragma once
// The UI's per-app state: the enabled canvases, the layouts waiting for a rebuild, the event
// system, and the layout-phase hook that sizes root canvases and rebuilds dirty layouts.
// Created on first use; reached through `UiSystem::Of(app)`.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class App;
class Canvas;
class EventSystem;
class RectTransform;

class UiSystem {
public:
    explicit UiSystem(App& app);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Of(App& app);
    // The current app's UI, or nullptr when there is no app.
    static UiSystem* Current();

    App& app() const { return _app; }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Enabled canvases in the order they were enabled (dead ones skipped).
    std::vector<Canvas*> canvases() const;
    std::vector<Canvas*> rootCanvases() const;

    // Sizes root canvases for the screen, then rebuilds the dirty layouts. The layout phase
    // runs this every frame.
    void UpdateCanvases();

    EventSystem* eventSystem() const { return _eventSystem.Get(); }
    void SetEventSystem(EventSystem* system);

    // Layout roots waiting for the next rebuild (kept by LayoutRebuilder).
    std::vector<Ref<RectTransform>>& layoutQueue() { return _layoutQueue; }
    bool rebuildingLayout() const { return _rebuildingLayout; }
    void SetRebuildingLayout(bool v) { _rebuildingLayout = v; }

    // Bumped whenever a canvas is added or removed.
    unsigned canvasSetVersion() const { return _canvasSetVersion; }

private:
    App& _app;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<RectTransform>> _layoutQueue;
    bool _rebuildingLayout = false;
    Ref<EventSystem> _eventSystem;
    ScopedConnection _layoutHook;
    unsigned _canvasSetVersion = 0;
};

}  // namespace engine
