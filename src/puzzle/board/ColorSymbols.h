#pragma once
// The colour marks of blocks: one plain symbol per palette colour (circle, square, triangle,
// diamond, star, cross, ring, bar; the list repeats past eight colours), drawn on every shown
// block while the player has switched colour symbols on, so colours need not be told apart.

#include <span>

#include "engine/render/ProceduralSprites.h"

namespace KelvadoPuzzle::ColorSymbols {

engine::IconShape ShapeOf(int colorIndex);
std::span<const engine::IconShape> Shapes();
// White with a dark rim, so it reads on every colour of the palette.
engine::Sprite SpriteOf(int colorIndex);
// The player's choice in the preferences; off by default.
bool Enabled();
void SetEnabled(bool enabled);

}  // namespace KelvadoPuzzle::ColorSymbols
