#include "src/scenes/boosters/BoosterIcons.h"

#include "engine/render/ProceduralSprites.h"
#include "src/scenes/uikit/UiKit.h"

namespace KelvadoPuzzle {

engine::Sprite BoosterIcon(BoosterType type, bool active) {
    engine::ShapeStyle style;
    style.gradient = true;
    style.outlineWidth = 6;
    style.outline = UiKit::Hex("#1F2937");
    const char* top = "#9CA3AF";
    const char* bottom = "#6B7280";
    engine::IconShape shape = engine::IconShape::Plus;
    switch (type) {
        case BoosterType::Undo: shape = engine::IconShape::ArrowLeft; if (active) top = "#FBBF24", bottom = "#F59E0B"; break;
        case BoosterType::Shuffle: shape = engine::IconShape::Star; if (active) top = "#60A5FA", bottom = "#2563EB"; break;
        case BoosterType::Recolor: shape = engine::IconShape::Heart; if (active) top = "#F472B6", bottom = "#DB2777"; break;
        case BoosterType::AddBox: shape = engine::IconShape::Plus; if (active) top = "#4ADE80", bottom = "#16A34A"; break;
    }
    style.fill = UiKit::Hex(top);
    style.fillBottom = UiKit::Hex(bottom);
    return engine::ProceduralSprites::Icon(shape, 128, style);
}

void AttachBoosterIcons(BoosterDatabase& database) {
    for (auto& settings : database.boosters) {
        if (!settings) continue;
        settings->icon = BoosterIcon(settings->type, true);
        settings->inActiveIcon = BoosterIcon(settings->type, false);
    }
}

}  // namespace KelvadoPuzzle
