#pragma once
// Art drawn by code, so the game needs no image files: rounded boxes (with outline and a
// vertical gradient, sliced borders set), circles, rings, a soft particle dot and simple icons.
// Shapes are rendered once from signed distance functions with anti-aliased edges, in white
// by default so renderers can tint them, and cached by their parameters.

#include <string>

#include "engine/world/Sprite.h"

namespace engine {

enum class IconShape {
    Check, Cross, Padlock, Star, Heart, Plus, Gear, ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
    Coin, UndoArrow, ShuffleArrows, Drop, AddBox, House, Bag, Frame, Speaker, Note, Phone, Question,
    // Plain solid symbols, the colour marks of blocks.
    Disc, Square, Triangle, Diamond, Ring, Bar,
};

struct ShapeStyle {
    Color fill{1, 1, 1, 1};
    Color fillBottom{1, 1, 1, 1};  // the gradient runs from `fill` at the top to this at the bottom
    bool gradient = false;
    float outlineWidth = 0;  // pixels, inside the shape's edge
    Color outline{0, 0, 0, 1};
};

class ProceduralSprites {
public:
    // 9-slice borders are the corner radius plus the outline, so the box stretches cleanly.
    static Sprite RoundedRect(int width, int height, float radius, const ShapeStyle& style = {}, float pixelsPerUnit = 100);
    static Sprite Circle(int diameter, const ShapeStyle& style = {}, float pixelsPerUnit = 100);
    static Sprite Ring(int diameter, float thickness, const ShapeStyle& style = {}, float pixelsPerUnit = 100);
    static Sprite Icon(IconShape shape, int size, const ShapeStyle& style = {}, float pixelsPerUnit = 100);
    // A radial fade from white to transparent: the default particle.
    static const Sprite& SoftDot();
    // A small opaque white square for solid fills.
    static const Sprite& White();

    static int cachedCount();
};

std::string ToString(IconShape shape);

}  // namespace engine
