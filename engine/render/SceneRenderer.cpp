/*
 * Turns the app's objects into a draw list and plays it through the Renderer. RenderFrame settles
 * the view first, because the collectors receive it, then gathers, sorts and draws the items, with
 * the overlays last in screen space. The list's closures hold raw component pointers, so an item
 * may only be drawn while its component still exists.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteDrawing.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TextMesh.h"

namespace engine {

SceneRenderer::SceneRenderer(App& app, Renderer& renderer, Schedule schedule) : _app(app), _renderer(renderer) {
    if (schedule == Schedule::EveryFrame) _hook = app.AddHook(FramePhase::Render, [this] { RenderFrame(); });
}

Connection SceneRenderer::AddCollector(Collector collector) { return _collectors.Subscribe(std::move(collector)); }

void SceneRenderer::CollectWorld() {
    _app.ForEachObject([&](GameObject& go) {
        if (go.IsDestroyPending() || !go.activeInHierarchy()) return false;
        for (const auto& c : go.components()) {
            if (!c->enabled() || c->IsDestroyPending()) continue;
            // Components with nothing to show are dropped here, so they are neither sorted nor
            // counted in _lastItemCount.
            if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
                if (!sr->sprite().valid() || sr->color().a <= 0) continue;
                _list.Add(SortPathFor(*sr, sr->sortingLayer(), sr->sortingOrder()),
                          [sr](DrawContext& ctx) { DrawSpriteRenderer(ctx, *sr); });
            } else if (auto* tm = dynamic_cast<const TextMesh*>(c.get())) {
                if (tm->text().empty() || tm->color().a <= 0) continue;
                _list.Add(SortPathFor(*tm, tm->sortingLayer(), tm->sortingOrder()),
                          [tm](DrawContext& ctx) { DrawTextMesh(ctx, *tm); });
            } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
                if (ps->particleCount() == 0) continue;
                _list.Add(SortPathFor(*ps, ps->sortingLayer(), ps->sortingOrder()),
                          [ps](DrawContext& ctx) { DrawParticles(ctx, *ps); });
            }
        }
        return false;
    });
}

void SceneRenderer::RenderFrame() {
    _renderer.SetSize(_app.screenWidth(), _app.screenHeight());
    // The size is read back because a window backend follows its window, not the request.
    int w = _renderer.width(), h = _renderer.height();
    Camera* camera = Camera::main();
    // Without a main camera the items are drawn in screen space, on opaque black.
    _view = camera ? CameraView::ForCamera(*camera, w, h) : CameraView::ScreenSpace(w, h);
    _list.Clear();
    CollectWorld();
    // Collectors run before the sort, so their items are ordered together with the sprites.
    _collectors.Raise(_list, _view);
    _list.Sort();

    _renderer.BeginFrame(camera ? camera->backgroundColor() : Color{0, 0, 0, 1});
    DrawContext world{_renderer, _view};
    for (const auto& item : _list.items()) item.draw(world);
    CameraView screen = CameraView::ScreenSpace(w, h);
    DrawContext overlay{_renderer, screen};
    for (const auto& item : _list.overlays()) item.draw(overlay);
    // Drops a clip that the last item may have left set.
    _renderer.SetClip(std::nullopt);
    _renderer.EndFrame();
    _lastItemCount = static_cast<int>(_list.items().size() + _list.overlays().size());
}

}  // namespace engine
