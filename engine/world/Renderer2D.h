#pragma once
// Base of everything drawn in the 2D world (sprites, particles, and later world-space text):
// its sorting layer and order, which the renderer's one sorted draw queue reads. A future
// world-text component derives from this and the render module collects it like a sprite.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SortingGroup;
class SpriteMask;

enum class SpriteMaskInteraction { None, VisibleInsideMask };

class Renderer2D : public Component {
public:
    // Layers draw in ascending value; 0 is the default layer.
    int sortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) { _sortingLayer = layer; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Opted-in renderers are clipped to the nearest enabled mask on their object or an ancestor.
    SpriteMaskInteraction maskInteraction() const { return _maskInteraction; }
    void SetMaskInteraction(SpriteMaskInteraction m) { _maskInteraction = m; }
    const SpriteMask* ActiveMask() const;

private:
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    SpriteMaskInteraction _maskInteraction = SpriteMaskInteraction::None;
};

// Sorts a whole subtree as one unit against other renderers, by the group's own layer and
// order; inside the group its renderers sort among themselves.
class SortingGroup : public Component {
public:
    int sortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) { _sortingLayer = layer; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

private:
    int _sortingLayer = 0;
    int _sortingOrder = 0;
};

// A rectangular mask (size and offset in the object's local units). Only renderers that opt in
// are affected; the visible area is the mask rectangle's screen-aligned bounds.
class SpriteMask : public Component {
public:
    Vec2 size() const { return _size; }
    void SetSize(Vec2 s) { _size = s; }
    Vec2 offset() const { return _offset; }
    void SetOffset(Vec2 o) { _offset = o; }

private:
    Vec2 _size{1, 1};
    Vec2 _offset;
};

}  // namespace engine
