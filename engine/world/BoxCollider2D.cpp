#include "engine/world/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// The xy part of a transform, inverted by hand so a zero z scale does not collapse it.
struct Affine2 {
    float a, b, c, d, tx, ty;  // world = [a b; c d] * local + t
};

Affine2 PlaneOf(const Transform& t) {
    Mat4 m = t.localToWorldMatrix();
    return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[0][3], m.m[1][3]};
}

}  // namespace

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Affine2 p = PlaneOf(transform());
    float det = p.a * p.d - p.b * p.c;
    if (std::abs(det) < 1e-12f) return false;
    float dx = world.x - p.tx, dy = world.y - p.ty;
    float lx = (p.d * dx - p.b * dy) / det;
    float ly = (-p.c * dx + p.a * dy) / det;
    // A small tolerance keeps points exactly on an edge inside despite rounding.
    constexpr float kEps = 1e-5f;
    return std::abs(lx - _offset.x) <= std::abs(_size.x) * 0.5f + kEps &&
           std::abs(ly - _offset.y) <= std::abs(_size.y) * 0.5f + kEps;
}

Bounds BoxCollider2D::bounds() const {
    Mat4 m = transform().localToWorldMatrix();
    Vec2 h = _size * 0.5f;
    Vec3 lo{kInfinity, kInfinity, kInfinity}, hi = -lo;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            Vec3 c = m.MultiplyPoint({_offset.x + sx * h.x, _offset.y + sy * h.y, 0});
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
