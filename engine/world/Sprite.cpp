/*
 * Builds sprites and derives their pixel rectangle and world size on demand from region, texture
 * and scale.
 */
#include "engine/world/Sprite.h"

namespace engine {

Sprite Sprite::Create(std::shared_ptr<const Image> texture, float pixelsPerUnit, Vec2 pivot, SpriteBorder border,
                      std::string name) {
    Sprite s;
    s.texture = std::move(texture);
    // Zero or negative scales become 100, because size() divides by this value.
    s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s.pivot = pivot;
    s.border = border;
    s.name = std::move(name);
    return s;
}

RectF Sprite::textureRect() const {
    if (!region.empty() || !texture) return region;
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Vec2 Sprite::size() const {
    if (!valid()) return {};
    RectF r = textureRect();
    // 200 by 100 pixels at 100 per unit give 2 by 1.
    return {r.width / pixelsPerUnit, r.height / pixelsPerUnit};
}

}  // namespace engine
