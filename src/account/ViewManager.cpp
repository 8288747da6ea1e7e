/*
 * Instantiates view templates under a canvas and stacks them with a static counter that moves in
 * steps of 10. Load does the work for both LoadViewObj overloads and records each view's canvas in
 * a static list; CloseView takes it out again and destroys the object. ClearInfo resets the
 * bookkeeping only and leaves open views in the scene.
 */
#include "src/account/ViewManager.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/ui/GraphicRaycaster.h"

namespace Kelvado::OnlineSdk {

int ViewManager::currentCanvasLayer = 0;
std::vector<engine::Ref<engine::Canvas>> ViewManager::openedViewCanvases;

// A step that yields no canvas falls through to the next, including a registered IMainCanvas that
// returns null and an object "Canvas" without the component.
engine::Canvas* ViewManager::ResolveCanvas() {
    if (IMainCanvas* main = engine::UseService<IMainCanvas>(engine::WhenMissing::Ignore))
        if (engine::Canvas* canvas = main->MainCanvas()) return canvas;
    if (engine::GameObject* named = engine::GameObject::Find("Canvas"))
        if (auto* canvas = named->GetComponent<engine::Canvas>()) return canvas;
    return engine::FindObjectOfType<engine::Canvas>();
}

engine::GameObject* ViewManager::LoadViewObj(const std::string& resourcePath) { return Load(resourcePath, std::nullopt); }

engine::GameObject* ViewManager::LoadViewObj(const std::string& resourcePath, int sortingOrder) {
    return Load(resourcePath, sortingOrder);
}

engine::GameObject* ViewManager::Load(const std::string& resourcePath, std::optional<int> sortingOrder) {
    engine::App& app = engine::App::Current();
    const engine::Template* view = app.templates().Find(resourcePath);
    if (!view) {
        engine::Log::Error("ViewManager: failed to load prefab from Resources/" + resourcePath);
        return nullptr;
    }
    engine::Canvas* parentCanvas = ResolveCanvas();
    engine::GameObject& go = engine::Instantiate(*view, parentCanvas ? &parentCanvas->transform() : nullptr);
    engine::Canvas& canvas = go.GetOrAddComponent<engine::Canvas>();
    go.GetOrAddComponent<engine::GraphicRaycaster>();
    engine::Ref<engine::Canvas> ref(&canvas);
    if (std::find(openedViewCanvases.begin(), openedViewCanvases.end(), ref) == openedViewCanvases.end())
        openedViewCanvases.push_back(ref);
    canvas.SetOverrideSorting(true);
    // An explicit order does not advance the counter. With the counter at 20, a view without one
    // gets 30.
    canvas.SetSortingOrder(sortingOrder ? *sortingOrder : GetNextCanvasLayer());
    go.transform().SetAsLastSibling();
    return &go;
}

int ViewManager::GetNextCanvasLayer() {
    currentCanvasLayer += 10;
    return currentCanvasLayer;
}

void ViewManager::CloseView(engine::GameObject* view) {
    if (!view) return;
    if (auto* canvas = view->GetComponent<engine::Canvas>()) {
        engine::Ref<engine::Canvas> ref(canvas);
        // Also sweeps out references whose canvas was destroyed without passing through here.
        std::erase_if(openedViewCanvases, [&](const auto& c) { return c == ref || !c; });
    }
    engine::Destroy(view);
    // Clamped because ClearInfo may have zeroed the counter while views were open; the next view
    // then still gets 10.
    currentCanvasLayer = std::max(0, currentCanvasLayer - 10);
}

void ViewManager::ClearInfo() {
    currentCanvasLayer = 0;
    openedViewCanvases.clear();
}

}  // namespace Kelvado::OnlineSdk
