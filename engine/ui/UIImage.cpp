/*
 * Draws an image as one quad, or as up to nine when its sprite has borders, and reports the
 * sprite's size to the layout. The setters store a value and mark the vertices dirty; the quads
 * are made later, in OnPopulateMesh, from the rectangle as it is then. Only a new sprite also
 * requests a layout rebuild, because the preferred size depends on nothing else here.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>

#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void UIImage::SetSprite(Sprite sprite) {
    if (sprite == _sprite && sprite.texture == _sprite.texture) return;
    _sprite = std::move(sprite);
    SetVerticesDirty();
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void UIImage::SetType(ImageType t) {
    _type = t;
    SetVerticesDirty();
}

void UIImage::SetPreserveAspect(bool v) {
    _preserveAspect = v;
    SetVerticesDirty();
}

void UIImage::SetPixelsPerUnitMultiplier(float v) {
    // Sliced divides by this value, so zero and negative values become 1.
    _ppuMultiplier = v > 0 ? v : 1;
    SetVerticesDirty();
}

Vec2 UIImage::preferredSize() const {
    if (!_sprite.valid()) return {};
    RectF r = _sprite.textureRect();
    return {r.width, r.height};
}

void UIImage::OnPopulateMesh(std::vector<UiMeshQuad>& quads) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Without a valid sprite or any border there is nothing to slice, so the Sliced type also
    // falls back to one quad.
    if (_type == ImageType::Sliced && _sprite.valid() && _sprite.border.any()) Sliced(quads, r);
    else Simple(quads, r);
}

void UIImage::Simple(std::vector<UiMeshQuad>& quads, const Rect& rect) const {
    UiMeshQuad q;
    q.rect = rect;
    if (_sprite.valid()) {
        RectF tr = _sprite.textureRect();
        float w = static_cast<float>(_sprite.texture->width()), h = static_cast<float>(_sprite.texture->height());
        q.texture = _sprite.texture;
        // Image rows run top-down, so the bottom edge has the larger v. A sprite at y 0 with
        // height 32 in a texture 64 high gets 0.5 at its bottom and 0 at its top.
        q.uvBottomLeft = {tr.x / w, (tr.y + tr.height) / h};
        q.uvTopRight = {(tr.x + tr.width) / w, tr.y / h};
        if (_preserveAspect && tr.width > 0 && tr.height > 0 && rect.width > 0 && rect.height > 0) {
            // Fit inside the rectangle, placed by the pivot the way the rectangle is.
            float spriteAspect = tr.width / tr.height, rectAspect = rect.width / rect.height;
            Rect fitted = rect;
            // The spare room is split evenly between both sides: a 2:1 sprite in a 100 by 100
            // rectangle becomes 100 by 50, with y raised by 25.
            if (spriteAspect > rectAspect) {
                fitted.height = rect.width / spriteAspect;
                fitted.y = rect.y + (rect.height - fitted.height) * 0.5f;
            } else {
                fitted.width = rect.height * spriteAspect;
                fitted.x = rect.x + (rect.width - fitted.width) * 0.5f;
            }
            q.rect = fitted;
        }
    }
    quads.push_back(q);
}

void UIImage::Sliced(std::vector<UiMeshQuad>& quads, const Rect& rect) const {
    RectF tr = _sprite.textureRect();
    float tw = static_cast<float>(_sprite.texture->width()), th = static_cast<float>(_sprite.texture->height());
    const SpriteBorder& b = _sprite.border;
    // Border sizes in canvas units, shrunk together when the rectangle is too small for them.
    float k = 1.0f / _ppuMultiplier;
    float l = b.left * k, rgt = b.right * k, bot = b.bottom * k, top = b.top * k;
    // One factor for both sides keeps their proportion and makes them meet: borders of 30 and 10
    // in a width of 20 become 15 and 5.
    if (l + rgt > rect.width && l + rgt > 0) {
        float s = rect.width / (l + rgt);
        l *= s;
        rgt *= s;
    }
    if (bot + top > rect.height && bot + top > 0) {
        float s = rect.height / (bot + top);
        bot *= s;
        top *= s;
    }
    float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - rgt, rect.xMax()};
    float ys[4] = {rect.yMin(), rect.yMin() + bot, rect.yMax() - top, rect.yMax()};
    // Texture columns left to right and rows bottom to top (image rows run top-down).
    float us[4] = {tr.x / tw, (tr.x + b.left) / tw, (tr.x + tr.width - b.right) / tw, (tr.x + tr.width) / tw};
    // The texture cuts use the borders in sprite pixels; the multiplier and the shrinking affect
    // only the drawn sizes.
    float vs[4] = {(tr.y + tr.height) / th, (tr.y + tr.height - b.bottom) / th, (tr.y + b.top) / th, tr.y / th};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A zero border or a middle squeezed to nothing gives no quad.
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            UiMeshQuad q;
            q.rect = Rect::MinMax({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]});
            q.texture = _sprite.texture;
            q.uvBottomLeft = {us[col], vs[row]};
            q.uvTopRight = {us[col + 1], vs[row + 1]};
            quads.push_back(q);
        }
    }
}

}  // namespace engine
