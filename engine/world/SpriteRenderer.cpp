/*
 * Works out how large a sprite is drawn and where: size() picks the extent by draw mode,
 * localRect() shifts it by the pivot, and bounds() carries that rectangle into world space.
 */
#include "engine/world/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

void SpriteRenderer::SetSprite(Sprite sprite) { _sprite = std::move(sprite); }

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
    // Only a zero size is replaced, so one set earlier in simple mode survives the switch.
    if (mode == SpriteDrawMode::Sliced && _size == Vec2{}) _size = _sprite.size();
    _drawMode = mode;
}

Vec2 SpriteRenderer::size() const { return _drawMode == SpriteDrawMode::Sliced ? _size : _sprite.size(); }

RectF SpriteRenderer::localRect() const {
    Vec2 s = size();
    return {-_sprite.pivot.x * s.x, -_sprite.pivot.y * s.y, s.x, s.y};
}

Bounds SpriteRenderer::bounds() const {
    RectF r = localRect();
    Mat4 m = transform().localToWorldMatrix();
    // All four corners are transformed because, under rotation, any of them can be the extreme
    // one.
    Vec3 corners[4] = {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x + r.width, r.y, 0}),
                       m.MultiplyPoint({r.x, r.y + r.height, 0}), m.MultiplyPoint({r.x + r.width, r.y + r.height, 0})};
    Vec3 lo = corners[0], hi = corners[0];
    for (const Vec3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
