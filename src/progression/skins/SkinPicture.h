#pragma once
// The background pictures of the skins, painted by code from a short authored recipe: a
// vertical gradient and one motif over it (stars, waves, hills, bokeh, aurora, stripes,
// dunes, ripples). Pictures are portrait (9 x 16 world units at the reference screen) and are painted
// the first time they are drawn; the skin controller scales them to cover any window.

#include <string>

#include "engine/json/Record.h"
#include "engine/world/Sprite.h"

namespace KelvadoPuzzle {

struct SkinPicture {
    std::string motif = "stars";  // stars, waves, hills, bokeh, aurora, stripes, dunes, ripples
    std::string top = "#16213E";     // gradient colour at the top
    std::string bottom = "#1F3A68";  // gradient colour at the bottom
    std::string accent = "#FFFFFF";  // the motif's main colour
    std::string accent2 = "#FFFFFF";  // its second colour
    int seed = 1;                     // places the motif's scattered shapes
};
KELVADO_JSON_RECORD(SkinPicture, JSON_FIELD(motif), JSON_FIELD(top), JSON_FIELD(bottom), JSON_FIELD(accent),
                    JSON_FIELD(accent2), JSON_FIELD(seed));

class SkinPictures {
public:
    static constexpr int Width = 270, Height = 480;
    static constexpr float PixelsPerUnit = 30;  // 9 x 16 world units

    // The painted picture; an unknown motif paints the gradient alone.
    static engine::Sprite Paint(const SkinPicture& picture, std::string name = {});
    // Paints into an image of any size (the sprite above uses Width x Height).
    static void PaintInto(engine::Image& image, const SkinPicture& picture);
};

}  // namespace KelvadoPuzzle
