#pragma once
// Colour palettes: for each colour index the block's sprite, the colour of the recolor effect
// and the frame of the clear effect's particle sheet. The palettes are a data asset
// ("Data/ColorPalettes"); the block sprites are drawn by code from the asset's block colours.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/world/Sprite.h"

namespace KelvadoPuzzle {

struct ColorData {
    engine::Sprite blockSprite;
    engine::Color blockColor;  // the fill the block sprite is drawn with
    engine::Color color1;      // start colour of the recolor particles
    engine::Color color2;      // carried, not used
    int startFrame = 0;        // frame of the clear effect's particle sheet for this colour
};

struct ColorPalette {
    int paletteID = 0;
    std::vector<ColorData> colorDataList;

    // The entry of a colour index, or nullptr when the palette has no such colour.
    const ColorData* Find(int colorIndex) const;
};

struct PaletteManager {
    std::vector<ColorPalette> colorPalettes;

    // The first palette carrying the id, or nullptr.
    const ColorPalette* GetPaletteByID(int paletteID) const;

    // Reads the palette asset text ({"colorPalettes":[{"paletteID":0,"colorDataList":[
    // {"blockColor":"#RRGGBB","color1":..,"color2":..,"startFrame":0},...]}]}) and draws the
    // block sprites. Fails when the text is not a palette asset.
    static engine::Result<PaletteManager> FromJson(std::string_view json);
    // The packaged asset "Data/ColorPalettes"; a single grey palette 0 when it is missing or
    // unreadable (logged), so a board can always be drawn.
    static PaletteManager LoadDefault();
};

// The block face for a colour (a rounded, outlined, shaded square), cached by colour.
engine::Sprite BlockSpriteFor(engine::Color color);

}  // namespace KelvadoPuzzle
