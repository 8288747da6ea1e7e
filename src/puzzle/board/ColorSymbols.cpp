/*
 * Maps a colour index to one of eight plain shapes, draws that shape as a sprite, and keeps the
 * on/off choice as an integer preference. SpriteOf does not look at Enabled, so hiding the mark is
 * left to the caller.
 */
#include "src/puzzle/board/ColorSymbols.h"

#include <array>

#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"

namespace KelvadoPuzzle::ColorSymbols {
namespace {

using engine::IconShape;

constexpr std::array<IconShape, 8> kShapes = {IconShape::Disc,    IconShape::Square, IconShape::Triangle,
                                              IconShape::Diamond, IconShape::Star,   IconShape::Cross,
                                              IconShape::Ring,    IconShape::Bar};

}  // namespace

IconShape ShapeOf(int colorIndex) {
    // A negative int cast to size_t would become a huge number, so it is raised to 0 first. The
    // remainder wraps the rest: 9 gives 1, the Square.
    if (colorIndex < 0) colorIndex = 0;
    return kShapes[static_cast<std::size_t>(colorIndex) % kShapes.size()];
}

std::span<const IconShape> Shapes() { return kShapes; }

engine::Sprite SpriteOf(int colorIndex) {
    engine::ShapeStyle style;
    style.fill = engine::Color{1, 1, 1, 0.95f};
    style.outline = engine::Color::FromHex("#0F172A").WithAlpha(0.85f);
    style.outlineWidth = 7;
    // 72 pixels at 130 per unit: a mark 0.55 units across on a block 1.2 by 0.95.
    return engine::ProceduralSprites::Icon(ShapeOf(colorIndex), 72, style, 130);
}

bool Enabled() { return PrefManager::GetInt(SaveKeys::ColorSymbols, 0) == 1; }

void SetEnabled(bool enabled) { PrefManager::SetInt(SaveKeys::ColorSymbols, enabled ? 1 : 0); }

}  // namespace KelvadoPuzzle::ColorSymbols
