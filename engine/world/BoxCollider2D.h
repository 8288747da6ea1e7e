#pragma once
// A rectangular tap area in the plane of its object (size and offset in local units). It
// follows the object's position, rotation about z and scale.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/world/Geometry.h"

namespace engine {

class BoxCollider2D : public Component {
public:
    Vec2 size() const { return _size; }
    void SetSize(Vec2 s) { _size = s; }
    Vec2 offset() const { return _offset; }
    void SetOffset(Vec2 o) { _offset = o; }

    // Whether a world point (x, y) lies inside the box, edges included. A collapsed (zero-area)
    // transform contains nothing.
    bool OverlapPoint(Vec2 world) const;
    // World-space axis-aligned bounds of the box.
    Bounds bounds() const;

private:
    Vec2 _size{1, 1};
    Vec2 _offset;
};

}  // namespace engine
