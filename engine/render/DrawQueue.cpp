/*
 * Decides the order in which a frame's items draw and how world points map to pixels. Each item
 * carries a path of sort keys, built by walking up from its component through the enclosing
 * groups, and the list sorts by comparing paths key by key. Overlays are kept and sorted apart.
 * Sort must run after the last addition, since adding only appends.
 */
#include "engine/render/DrawQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"

namespace engine {

void SortPath::Push(SortKey key) {
    if (_count < kCapacity) {
        _keys[static_cast<std::size_t>(_count++)] = key;
    } else {
        _keys[kCapacity - 1] = key;  // the item's own key stays last
    }
}

// The first differing key decides. If one path is a prefix of the other, the shorter draws first.
bool SortPath::Less(const SortPath& a, const SortPath& b) {
    int n = std::min(a._count, b._count);
    for (int i = 0; i < n; ++i) {
        const SortKey& x = a[i];
        const SortKey& y = b[i];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        if (x.depth != y.depth) return x.depth > y.depth;
        if (x.sequence != y.sequence) return x.sequence < y.sequence;
    }
    return a._count < b._count;
}

SortPath SortPathFor(const Component& component, int layer, int order) {
    // Collect the enclosing groups innermost first, then emit them outermost first.
    std::array<const SortingGroup*, 16> groups{};
    int n = 0;
    for (const Transform* t = &component.transform(); t && n < static_cast<int>(groups.size()); t = t->parent()) {
        for (auto* g : t->gameObject().GetComponents<SortingGroup>())
            if (g->enabled() && !g->IsDestroyPending()) {
                groups[static_cast<std::size_t>(n++)] = g;
                break;
            }
    }
    SortPath path;
    // One slot is reserved for the item's own key. With 5 groups collected, keep is 3 and the loop
    // visits indices 4, 3 and 2, which drops the two innermost.
    int keep = std::min(n, SortPath::kCapacity - 1);
    for (int i = n - 1; i >= n - keep; --i) {
        const SortingGroup* g = groups[static_cast<std::size_t>(i)];
        path.Push({g->sortingLayer(), g->sortingOrder(), g->transform().position().z, g->GetInstanceID()});
    }
    path.Push({layer, order, component.transform().position().z, component.GetInstanceID()});
    return path;
}

// Example: an 800x600 window, size 5 and an unrotated camera at the origin give a scale of 60 both
// ways, so world (1, 1) lands on pixel (460, 240).
CameraView CameraView::ForCamera(const Camera& camera, int w, int h) {
    CameraView v;
    v._width = w;
    v._height = h;
    float halfH = camera.orthographicSize();
    float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    float halfW = halfH * aspect;
    // A zero extent, from a zero size or a zero width, would cause a division by zero below.
    if (halfH == 0 || halfW == 0) return ScreenSpace(w, h);
    const Transform& t = camera.transform();
    float r = t.rotationZ() * kDegToRad, c = std::cos(r), s = std::sin(r);
    Vec3 p = t.position();
    // view = R^-1 (world - p); pixel x = (view.x / halfW + 1) w/2; pixel y = (1 - view.y / halfH) h/2
    float sx = 0.5f * static_cast<float>(w) / halfW, sy = 0.5f * static_cast<float>(h) / halfH;
    v._a = c * sx;
    v._b = s * sx;
    v._c = -(c * p.x + s * p.y) * sx + 0.5f * static_cast<float>(w);
    v._d = s * sy;
    v._e = -c * sy;
    v._f = (s * p.x - c * p.y) * -sy + 0.5f * static_cast<float>(h);
    return v;
}

// Only y is flipped: with h = 600, point (10, 20) becomes pixel (10, 580).
CameraView CameraView::ScreenSpace(int w, int h) {
    CameraView v;
    v._width = w;
    v._height = h;
    v._a = 1;
    v._b = 0;
    v._c = 0;
    v._d = 0;
    v._e = -1;
    v._f = static_cast<float>(h);
    return v;
}

void DrawList::Add(const SortPath& path, DrawCallback draw) { _items.push_back({path, std::move(draw)}); }

void DrawList::AddOverlay(int sortingOrder, DrawCallback draw) {
    // The list's size before the push serves as the insertion number and restarts at 0 after
    // Clear.
    _overlays.push_back({sortingOrder, _overlays.size(), std::move(draw)});
}

void DrawList::Clear() {
    _items.clear();
    _overlays.clear();
}

void DrawList::Sort() {
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return SortPath::Less(a.path, b.path); });
    std::stable_sort(_overlays.begin(), _overlays.end(), [](const Overlay& a, const Overlay& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

}  // namespace engine
