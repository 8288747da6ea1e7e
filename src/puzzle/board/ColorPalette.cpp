/*
 * Loads the colour palettes and draws a block sprite for each of their colours. FromJson parses
 * the text into plain asset records, then converts them to the runtime types, turning hex strings
 * into colours and drawing the sprites. LoadDefault wraps it for the packaged asset and builds a
 * grey palette when that cannot be used. Lookups return pointers into the manager's vectors, so a
 * caller must not keep one past a change to them.
 */
#include "src/puzzle/board/ColorPalette.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Resources.h"
#include "engine/render/ProceduralSprites.h"
#include "src/puzzle/data/Paths.h"

namespace KelvadoPuzzle {
namespace {

// The asset records mirror the JSON layout, with colours still as hex text. Their member names are
// the keys in the file, so renaming one changes what is read.
struct ColorDataAsset {
    std::string blockColor = "#9E9E9E";
    std::string color1 = "#FFFFFF";
    std::string color2 = "#FFFFFF";
    int startFrame = 0;
};
struct ColorPaletteAsset {
    int paletteID = 0;
    std::vector<ColorDataAsset> colorDataList;
};
struct PaletteManagerAsset {
    std::vector<ColorPaletteAsset> colorPalettes;
};

KELVADO_JSON_RECORD(ColorDataAsset, JSON_FIELD(blockColor), JSON_FIELD(color1), JSON_FIELD(color2),
                    JSON_FIELD(startFrame));
KELVADO_JSON_RECORD(ColorPaletteAsset, JSON_FIELD(paletteID), JSON_FIELD(colorDataList));
KELVADO_JSON_RECORD(PaletteManagerAsset, JSON_FIELD(colorPalettes));

// Scales the colour channels and leaves alpha alone: a channel of 0.5 with f = 0.78 becomes 0.39.
engine::Color Darker(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

const ColorData* ColorPalette::Find(int colorIndex) const {
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (colorIndex < 0 || colorIndex >= static_cast<int>(colorDataList.size())) return nullptr;
    return &colorDataList[static_cast<std::size_t>(colorIndex)];
}

const ColorPalette* PaletteManager::GetPaletteByID(int paletteID) const {
    // The first match wins, so a later palette with a repeated id is never returned.
    for (const auto& palette : colorPalettes)
        if (palette.paletteID == paletteID) return &palette;
    return nullptr;
}

engine::Sprite BlockSpriteFor(engine::Color color) {
    engine::ShapeStyle style;
    style.gradient = true;
    style.fill = color;
    // The gradient runs down to 78% of the fill, and the outline at 55% is darker still, so it
    // stands out against both ends.
    style.fillBottom = Darker(color, 0.78f);
    style.outlineWidth = 5;
    style.outline = Darker(color, 0.55f);
    // 120 x 95 pixels at 100 per unit: a block 1.2 wide and 0.95 tall, under the 1.01 pitch.
    return engine::ProceduralSprites::RoundedRect(120, 95, 18, style, 100);
}

engine::Result<PaletteManager> PaletteManager::FromJson(std::string_view json) {
    auto parsed = engine::json::Parse<PaletteManagerAsset>(json, engine::json::Profile::Plain);
    // Two separate failures: the text could not be parsed, or it parsed but produced no value.
    if (!parsed) return engine::Error(parsed.error());
    if (!*parsed) return engine::Error("the palette asset is empty");
    PaletteManager manager;
    for (const auto& p : (*parsed)->colorPalettes) {
        ColorPalette palette;
        palette.paletteID = p.paletteID;
        // List order is kept because an entry's position is the colour index that Find takes.
        // Reordering the asset therefore changes the colour of every block that uses a moved
        // index.
        for (const auto& c : p.colorDataList) {
            ColorData data;
            data.blockColor = engine::Color::FromHex(c.blockColor.c_str());
            data.color1 = engine::Color::FromHex(c.color1.c_str());
            data.color2 = engine::Color::FromHex(c.color2.c_str());
            data.startFrame = c.startFrame;
            // Drawn from the converted colour, so blockColor has to be set first.
            data.blockSprite = BlockSpriteFor(data.blockColor);
            palette.colorDataList.push_back(std::move(data));
        }
        manager.colorPalettes.push_back(std::move(palette));
    }
    return manager;
}

PaletteManager PaletteManager::LoadDefault() {
    engine::App* app = engine::App::TryCurrent();
    engine::Resources* resources = app ? app->GetService<engine::Resources>() : nullptr;
    std::optional<std::string> text = resources ? resources->LoadText(Paths::ColorPalettes) : std::nullopt;
    // Stands as the reason unless text was loaded, in which case the parser's own error replaces
    // it.
    std::string error = "the asset is missing";
    if (text) {
        engine::Result<PaletteManager> manager = FromJson(*text);
        if (manager) return std::move(manager).value();
        error = manager.error();
    }
    engine::Log::Error("[GameManager]: palette asset {0} not usable ({1}); using a grey palette",
                       Paths::ColorPalettes, error);
    // The fallback has id 0 by default and a single colour, so Find returns an entry for index 0
    // and nullptr for any other.
    PaletteManager fallback;
    ColorPalette grey;
    ColorData data;
    data.blockColor = engine::Color::FromHex("#9E9E9E");
    data.blockSprite = BlockSpriteFor(data.blockColor);
    grey.colorDataList.push_back(data);
    fallback.colorPalettes.push_back(grey);
    return fallback;
}

}  // namespace KelvadoPuzzle
