/*
 * Holds one app's canvas list and drives its layout phase. Canvases join and leave through
 * AddCanvas and RemoveCanvas, and the hook set up in the constructor runs UpdateCanvases, which
 * reads the list through weak lookups that skip dead entries.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

UiSystem::UiSystem(App& app) : _app(app) {
    _layoutHook = app.AddHook(FramePhase::Layout, [this] { UpdateCanvases(); });
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(App& app) {
    if (auto* ui = app.GetService<UiSystem>()) return *ui;
    // Registered as a service of the app, so later calls find this same instance.
    auto ui = std::make_shared<UiSystem>(app);
    app.SetService<UiSystem>(ui);
    return *ui;
}

UiSystem* UiSystem::Current() {
    App* app = App::TryCurrent();
    return app ? &Of(*app) : nullptr;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Adding a canvas twice leaves the list, its order and the version as they were.
    for (auto& c : _canvases)
        if (c.Get() == &canvas) return;
    _canvases.emplace_back(canvas);
    ++_canvasSetVersion;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // Entries whose canvas has died are swept out in the same pass.
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
    ++_canvasSetVersion;
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (auto& c : _canvases)
        if (auto* p = c.Get()) out.push_back(p);
    return out;
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Canvas*> out;
    for (auto& c : _canvases)
        if (auto* p = c.Get(); p && p->isRootCanvas()) out.push_back(p);
    return out;
}

void UiSystem::UpdateCanvases() {
    // Placement comes first, so that layouts are rebuilt against the new root sizes. The loop
    // walks a copy of the list.
    for (Canvas* c : rootCanvases()) c->UpdateRootPlacement(_app.screenWidth(), _app.screenHeight());
    LayoutRebuilder::RebuildDirty(*this);
}

void UiSystem::SetEventSystem(EventSystem* system) { _eventSystem = Ref<EventSystem>(system); }

}  // namespace engine
