/*
 * Turns canvas batches into draw calls. Once per frame the collector gathers the batches and
 * queues one closure for each that has entries; when the renderer runs a closure, its graphics'
 * quads are projected to pixels, clipped, tinted and drawn. The closures share ownership of the
 * batch list, which lives until the last of them is gone.
 */
#include "engine/ui/CanvasDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/App.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

std::optional<PixelRect> ClipToPixels(const std::optional<Rect>& clip, const CameraView& view) {
    if (!clip) return std::nullopt;
    Vec2 a = view.WorldToPixel({clip->xMin(), clip->yMin(), 0});
    Vec2 b = view.WorldToPixel({clip->xMax(), clip->yMax(), 0});
    // Rounds outwards so partly covered pixels stay inside: 10.2 to 20.7 becomes 10 to 21, 11
    // pixels wide. The min and max handle a view that flips an axis.
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::floor(std::min(a.y, b.y))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawEntry(const CanvasEntry& e, DrawContext& ctx, const CameraView& view) {
    Graphic& g = *e.graphic;
    Color color = g.drawColor();
    color.a *= e.groupAlpha;
    if (color.a <= 0.001f) return;
    const auto& mesh = g.mesh();
    if (mesh.empty()) return;
    Color tint = g.tintColor();
    const Mat4& m = e.localToWorld;
    // Set for every entry, even without a clip, so that the previous entry's rectangle doesn't
    // carry over.
    ctx.renderer.SetClip(ClipToPixels(e.clip, view));
    for (const UiMeshQuad& q : mesh) {
        // A quad with its own colour ignores the graphic's draw colour except for its alpha, so it
        // still fades with the graphic and its groups.
        Color c = q.ownColor ? Color{q.color.r * tint.r, q.color.g * tint.g, q.color.b * tint.b, q.color.a * color.a}
                             : Multiply(q.color, color);
        if (c.a <= 0.001f) continue;
        Vec2 tl = view.WorldToPixel(m.MultiplyPoint({q.rect.xMin(), q.rect.yMax(), 0}));
        Vec2 tr = view.WorldToPixel(m.MultiplyPoint({q.rect.xMax(), q.rect.yMax(), 0}));
        Vec2 bl = view.WorldToPixel(m.MultiplyPoint({q.rect.xMin(), q.rect.yMin(), 0}));
        // One corner and two edge vectors, so rotated and skewed elements keep their shape.
        ScreenQuad quad{tl, tr - tl, bl - tl};
        if (q.texture) {
            float w = static_cast<float>(q.texture->width()), h = static_cast<float>(q.texture->height());
            // Texture v grows downwards here: with a height of 64, a top of 0.25 and a bottom of
            // 0.75 the source starts at row 16 and is 32 rows tall.
            RectF source{q.uvBottomLeft.x * w, q.uvTopRight.y * h, (q.uvTopRight.x - q.uvBottomLeft.x) * w,
                         (q.uvBottomLeft.y - q.uvTopRight.y) * h};
            ctx.renderer.DrawImage(q.texture, source, quad, c);
        } else {
            ctx.renderer.FillQuad(quad, c);
        }
    }
}

}  // namespace

void DrawCanvasBatch(const CanvasBatch& batch, DrawContext& ctx) {
    // Camera canvases are drawn through their own camera, which may differ from the main one.
    CameraView view = ctx.view;
    if (!batch.overlay) {
        if (Camera* cam = batch.root->worldCamera()) view = CameraView::ForCamera(*cam, ctx.view.width(), ctx.view.height());
    }
    for (const CanvasEntry& e : batch.entries) DrawEntry(e, ctx, view);
    // Clears the clip so it doesn't cut whatever is drawn next.
    ctx.renderer.SetClip(std::nullopt);
}

void AddCanvasesToDrawList(App& app, DrawList& list) {
    auto* ui = app.GetService<UiSystem>();
    if (!ui) return;
    auto batches = std::make_shared<std::vector<CanvasBatch>>(CollectCanvasBatches(*ui));
    for (std::size_t i = 0; i < batches->size(); ++i) {
        const CanvasBatch& b = (*batches)[i];
        if (b.entries.empty()) continue;
        auto draw = [batches, i](DrawContext& ctx) { DrawCanvasBatch((*batches)[i], ctx); };
        if (b.overlay) list.AddOverlay(b.sortingOrder, draw);
        else list.Add(SortPath(SortKey{b.sortingLayer, b.sortingOrder, b.depth, b.sequence}), draw);
    }
}

Connection ConnectCanvases(App& app, SceneRenderer& renderer) {
    // The collector keeps this plain pointer, so disconnect before the app is destroyed.
    App* a = &app;
    return renderer.AddCollector([a](DrawList& list, const CameraView&) { AddCanvasesToDrawList(*a, list); });
}

}  // namespace engine
