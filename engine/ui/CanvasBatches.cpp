/*
 * Flattens the canvas trees into sorted batches for one frame. Each active root opens a batch and
 * is walked parent first, with clip, group state and matrix handed down by value, so a change made
 * in one subtree cannot leak into its siblings. A nested canvas that overrides sorting opens its
 * own batch but still inherits those three. Entries hold plain pointers, so the result must not
 * outlive the graphics and canvases it names.
 */
#include "engine/ui/CanvasBatches.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiParts.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct Walker {
    std::vector<CanvasBatch>& batches;
    Canvas* root;
    bool overlay;

    // No clip yet means unbounded, so the first mask's rectangle is taken whole.
    std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
        if (!a) return b;
        Vec2 lo{std::max(a->xMin(), b.xMin()), std::max(a->yMin(), b.yMin())};
        Vec2 hi{std::min(a->xMax(), b.xMax()), std::min(a->yMax(), b.yMax())};
        // Rectangles that don't overlap would give hi below lo; raising hi to lo yields an empty
        // clip instead of an inverted one.
        return Rect::MinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
    }

    CanvasBatch& NewBatch(Canvas& canvas) {
        CanvasBatch b;
        b.canvas = &canvas;
        b.root = root;
        b.overlay = overlay;
        b.sortingLayer = canvas.sortingLayerID();
        b.sortingOrder = canvas.sortingOrder();
        b.depth = canvas.transform().position().z;
        b.sequence = canvas.GetInstanceID();
        batches.push_back(std::move(b));
        return batches.back();
    }

    void Walk(Transform& t, std::size_t batch, Canvas* nearest, GroupState group, std::optional<Rect> clip,
              const Mat4& parentToWorld) {
        GameObject& go = t.gameObject();
        if (!go.activeSelf() || go.IsDestroyPending()) return;
        Mat4 toWorld = parentToWorld * t.LocalMatrix();
        const UiParts& parts = PartsOf(go);
        if (Canvas* c = parts.canvas; c && c->enabled()) {
            nearest = c;
            if (c != root && c->overrideSorting()) {
                NewBatch(*c);
                // Kept as an index, since adding further batches can reallocate the vector and
                // would leave a reference dangling.
                batch = batches.size() - 1;
            }
        }
        // Under a parent alpha of 0.5, a group of 0.8 gives 0.4, or 0.8 if it ignores its parents.
        GroupState inner = group;
        if (inner.Apply(go)) {
            // A group that ignores its parents starts afresh from its own values.
            inner = GroupState{};
            inner.Apply(go);
        }
        if (parts.mask && parts.mask->enabled()) {
            {
                if (auto* rt = RectTransform::From(&t)) {
                    Rect r = rt->rect();
                    // All four corners are transformed because rotation can make any of them the
                    // extreme one; the clip is their axis-aligned bounding box.
                    Vec3 corners[4] = {toWorld.MultiplyPoint({r.xMin(), r.yMin(), 0}), toWorld.MultiplyPoint({r.xMin(), r.yMax(), 0}),
                                       toWorld.MultiplyPoint({r.xMax(), r.yMax(), 0}), toWorld.MultiplyPoint({r.xMax(), r.yMin(), 0})};
                    Vec2 lo = corners[0].xy(), hi = corners[0].xy();
                    for (auto& p : corners) {
                        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                    }
                    clip = Intersect(clip, Rect::MinMax(lo, hi));
                }
            }
        }
        // Runs after the mask step, so a mask also clips graphics on its own object, and before
        // the children, so they draw over their parent.
        for (Graphic* g : parts.graphics) {
            if (!g->enabled() || g->IsDestroyPending()) continue;
            CanvasEntry e;
            e.graphic = g;
            e.canvas = nearest;
            e.groupAlpha = inner.alpha;
            e.blocksRaycasts = inner.blocksRaycasts;
            e.clip = clip;
            e.localToWorld = toWorld;
            batches[batch].entries.push_back(e);
        }
        for (Transform* child : t.children()) Walk(*child, batch, nearest, inner, clip, toWorld);
    }
};

// Camera batches come before overlays. Sorting layer and depth are compared only between camera
// batches, and the sequence settles ties so the order stays the same from frame to frame.
bool DrawsBefore(const CanvasBatch& a, const CanvasBatch& b) {
    if (a.overlay != b.overlay) return !a.overlay;
    if (!a.overlay && a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    // Farther canvases (larger z) draw first, as the renderer's queue sorts depth.
    if (!a.overlay && a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
}

}  // namespace

std::vector<CanvasBatch> CollectCanvasBatches(UiSystem& ui) {
    std::vector<CanvasBatch> batches;
    for (Canvas* root : ui.rootCanvases()) {
        if (!root->isActiveAndEnabled()) continue;
        Walker w{batches, root, root->drawsAsOverlay()};
        w.NewBatch(*root);
        // Groups above the root canvas still count.
        GroupState above;
        for (Transform* p = root->transform().parent(); p; p = p->parent())
            if (above.Apply(p->gameObject())) break;
        // The walk multiplies local matrices downwards, so it has to start from the world matrix
        // of whatever the root hangs under.
        Transform* parent = root->transform().parent();
        w.Walk(root->transform(), batches.size() - 1, root, above, std::nullopt,
               parent ? parent->localToWorldMatrix() : Mat4::Identity());
    }
    std::stable_sort(batches.begin(), batches.end(), DrawsBefore);
    return batches;
}

}  // namespace engine
