#pragma once
// Draws a sprite at its object's transform with a tint colour. In sliced mode it is drawn at
// an explicit size (the 9-slice borders keep their world size), so code can give a box a new
// height while it keeps its width.

#include "engine/world/Geometry.h"
#include "engine/world/Renderer2D.h"
#include "engine/world/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer2D {
public:
    const Sprite& sprite() const { return _sprite; }
    void SetSprite(Sprite sprite);
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }

    SpriteDrawMode drawMode() const { return _drawMode; }
    // Switching to sliced with no size set yet starts from the sprite's own size.
    void SetDrawMode(SpriteDrawMode mode);
    // The drawn size in local units: the sprite's size in simple mode, the set size in sliced.
    Vec2 size() const;
    // Takes effect in sliced mode (and is kept for it in simple mode).
    void SetSize(Vec2 size) { _size = size; }

    bool flipX() const { return _flipX; }
    void SetFlipX(bool f) { _flipX = f; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool f) { _flipY = f; }

    // The drawn rectangle in local units (pivot at the origin).
    RectF localRect() const;
    // World-space axis-aligned bounds of the drawn rectangle (z is the object's z).
    Bounds bounds() const;

private:
    Sprite _sprite;
    Color _color;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vec2 _size;
    bool _flipX = false, _flipY = false;
};

}  // namespace engine
