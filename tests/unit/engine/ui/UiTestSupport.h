#pragma once
// Shared set-up for the UI tests: an app with a screen size, an event system, and an
// offscreen renderer that draws the scene (sprites and canvases) each frame.

#include <memory>

#include "engine/core/App.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/CanvasDrawing.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"

namespace ui_test {

constexpr float kDt = 1.0f / 60.0f;

struct UiApp {
    engine::App app;
    explicit UiApp(int width = 1080, int height = 1920) { app.SetScreenSize(width, height); }

    engine::EventSystem& Events() { return engine::EventSystem::EnsureExists(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(kDt);
    }
};

struct Offscreen {
    engine::SoftwareRenderer renderer;
    engine::SceneRenderer scene;
    engine::ScopedConnection ui;
    explicit Offscreen(engine::App& app)
        : renderer(app.screenWidth(), app.screenHeight()), scene(app, renderer), ui(engine::ConnectCanvases(app, scene)) {}
    engine::Rgba8 At(int x, int yFromTop) const { return renderer.target().At(x, yFromTop); }
};

}  // namespace ui_test
