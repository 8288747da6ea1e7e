/*
 * Maps a booster type to its shared game icon and stores the usable and greyed versions in each
 * booster's settings.
 */
#include "src/scenes/boosters/BoosterIcons.h"

#include "src/scenes/uikit/GameIcons.h"

namespace KelvadoPuzzle {

engine::Sprite BoosterIcon(BoosterType type, bool active) {
    // A type outside the switch falls back to the add-box symbol.
    GameIcons::Meaning meaning = GameIcons::Meaning::AddBox;
    switch (type) {
        case BoosterType::Undo: meaning = GameIcons::Meaning::Undo; break;
        case BoosterType::Shuffle: meaning = GameIcons::Meaning::Shuffle; break;
        case BoosterType::Recolor: meaning = GameIcons::Meaning::Recolor; break;
        case BoosterType::AddBox: meaning = GameIcons::Meaning::AddBox; break;
    }
    return GameIcons::Sprite(meaning, 128, active);
}

void AttachBoosterIcons(BoosterDatabase& database) {
    for (auto& settings : database.boosters) {
        // Empty entries are skipped; the others are changed in place through their pointers.
        if (!settings) continue;
        settings->icon = BoosterIcon(settings->type, true);
        settings->inActiveIcon = BoosterIcon(settings->type, false);
    }
}

}  // namespace KelvadoPuzzle
