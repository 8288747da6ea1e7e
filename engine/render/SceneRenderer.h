#pragma once
// Draws the loaded scenes every frame (in the app's render phase): builds the draw list from
// every active, enabled sprite renderer and particle system plus whatever the registered
// collectors add (camera-mode canvases, world text), sorts it, draws it through the main
// camera, then draws the overlay items in screen space and presents the frame.

#include <functional>

#include "engine/core/Event.h"
#include "engine/render/DrawQueue.h"

namespace engine {

class App;

class SceneRenderer {
public:
    using Collector = std::function<void(DrawList& list, const CameraView& view)>;

    // Renders into `renderer` (both must outlive this): on every frame of `app`, or only when
    // RenderFrame is called. Offscreen runs draw on demand (for a screenshot) because drawing
    // every frame in software would cost more than the rest of the frame together.
    enum class Schedule { EveryFrame, OnDemand };
    SceneRenderer(App& app, Renderer& renderer, Schedule schedule = Schedule::EveryFrame);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Adds a source of draw items; it runs once per frame after the sprites are collected.
    Connection AddCollector(Collector collector);

    // One frame: collect, sort, draw, present. The render hook calls this.
    void RenderFrame();

    Renderer& renderer() { return _renderer; }
    // Items drawn last frame, queue and overlays together (for diagnostics and tests).
    int lastItemCount() const { return _lastItemCount; }
    const CameraView& lastView() const { return _view; }

private:
    void CollectWorld();

    App& _app;
    Renderer& _renderer;
    DrawList _list;
    CameraView _view;
    Event<DrawList&, const CameraView&> _collectors;
    ScopedConnection _hook;
    int _lastItemCount = 0;
};

}  // namespace engine
