#pragma once
// Small geometric value types of the 2D world: rectangles, axis-aligned bounds and rays.

#include <algorithm>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectF&) const = default;
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// Axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 size;
    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace engine
