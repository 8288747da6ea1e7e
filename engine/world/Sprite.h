#pragma once
// A sprite: a region of an image with a pivot, a pixels-per-unit scale and optional 9-slice
// borders. Sprites are values; the image they show is shared and immutable.

#include <memory>
#include <string>

#include "engine/world/Geometry.h"
#include "engine/world/Image.h"

namespace engine {

// 9-slice borders in image pixels, measured inwards from each edge of the region.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    std::shared_ptr<const Image> texture;
    // In image pixels with a top-left origin, as the image is stored; empty means the whole image.
    RectF region;
    float pixelsPerUnit = 100;
    // Fraction of the region, from its bottom-left corner, that sits at the object's origin.
    Vec2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    std::string name;

    static Sprite Create(std::shared_ptr<const Image> texture, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f},
                         SpriteBorder border = {}, std::string name = {});

    bool valid() const { return texture && !texture->empty(); }
    explicit operator bool() const { return valid(); }
    RectF textureRect() const;
    // Size of the region in world units.
    Vec2 size() const;
    bool operator==(const Sprite& o) const {
        return texture == o.texture && region == o.region && pixelsPerUnit == o.pixelsPerUnit && pivot == o.pivot &&
               border == o.border;
    }
};

}  // namespace engine
