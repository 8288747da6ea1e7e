#pragma once
// The booster icons, drawn by code: a coloured symbol when usable, a grey one when locked or
// not selectable.

#include "engine/world/Sprite.h"
#include "src/boosters/BoosterDatabase.h"

namespace KelvadoPuzzle {

engine::Sprite BoosterIcon(BoosterType type, bool active);
// Sets icon and inActiveIcon of every booster of the database.
void AttachBoosterIcons(BoosterDatabase& database);

}  // namespace KelvadoPuzzle
