#pragma once
// The four-colour Google "G" of the sign-in button, drawn by code (no image files).

#include "engine/world/Sprite.h"

namespace KelvadoPuzzle {

// A square sprite of `size` pixels, transparent around the letter; drawn untinted (white).
engine::Sprite GoogleGlyphSprite(int size = 96);

}  // namespace KelvadoPuzzle
