#pragma once
// The one sorted draw queue of a frame. Sprites, particles, camera-mode canvases and world
// text all become draw items with a sort path; items draw in ascending order of:
// sorting layer, then sorting order, then depth (larger world z is farther from the camera and
// draws first), then creation order. A sorting group puts its group's key in front of every
// member's own key, so the subtree sorts as one unit against everything else. Overlay items
// (screen-space canvases) draw after the queue in ascending order.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/world/Geometry.h"

namespace engine {

class Camera;
class Component;

struct SortKey {
    int layer = 0;
    int order = 0;
    float depth = 0;             // world z
    std::uint64_t sequence = 0;  // creation order (an instance id)
};

// Outermost sorting group first, the item's own key last. Deeper nesting than the capacity
// keeps the outermost groups.
class SortPath {
public:
    static constexpr int kCapacity = 4;
    SortPath() = default;
    explicit SortPath(SortKey own) { Push(own); }
    void Push(SortKey key);
    int size() const { return _count; }
    const SortKey& operator[](int i) const { return _keys[static_cast<std::size_t>(i)]; }
    // True when a draws before b.
    static bool Less(const SortPath& a, const SortPath& b);

private:
    std::array<SortKey, kCapacity> _keys{};
    int _count = 0;
};

// The sort path of something drawn by `component` with its own layer and order: the enclosing
// sorting groups (enabled ones on the object or its ancestors) come first.
SortPath SortPathFor(const Component& component, int layer, int order);

// Maps world points to window pixels (top-left origin, y down) for the frame's camera, and
// game-code screen points (bottom-left origin, y up) to window pixels.
class CameraView {
public:
    // Orthographic mapping of the camera (a perspective camera is drawn as if orthographic).
    static CameraView ForCamera(const Camera& camera, int pixelWidth, int pixelHeight);
    // No camera: world units are screen pixels from the bottom-left.
    static CameraView ScreenSpace(int pixelWidth, int pixelHeight);

    Vec2 WorldToPixel(Vec3 world) const { return {_a * world.x + _b * world.y + _c, _d * world.x + _e * world.y + _f}; }
    Vec2 WorldVectorToPixel(Vec2 v) const { return {_a * v.x + _b * v.y, _d * v.x + _e * v.y}; }
    Vec2 ScreenToPixel(Vec2 screen) const { return {screen.x, static_cast<float>(_height) - screen.y}; }
    int width() const { return _width; }
    int height() const { return _height; }

private:
    float _a = 1, _b = 0, _c = 0, _d = 0, _e = -1, _f = 0;
    int _width = 0, _height = 0;
};

struct DrawContext {
    Renderer& renderer;
    const CameraView& view;
};

using DrawCallback = std::function<void(DrawContext&)>;

class DrawList {
public:
    void Add(const SortPath& path, DrawCallback draw);
    // Screen-space items drawn after the sorted queue, by ascending order (then insertion).
    void AddOverlay(int sortingOrder, DrawCallback draw);
    void Clear();
    // Sorts both lists (stable for equal keys).
    void Sort();

    struct Item {
        SortPath path;
        DrawCallback draw;
    };
    struct Overlay {
        int order;
        std::size_t sequence;
        DrawCallback draw;
    };
    const std::vector<Item>& items() const { return _items; }
    const std::vector<Overlay>& overlays() const { return _overlays; }

private:
    std::vector<Item> _items;
    std::vector<Overlay> _overlays;
};

}  // namespace engine
