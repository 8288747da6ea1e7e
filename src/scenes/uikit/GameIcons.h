#pragma once
// The game's icons, one table: each meaning the screens show (coins, lives, each booster, each
// tab, each setting) has its own drawn shape and colours, so no picture stands for two things.
// (The colour marks of blocks are the board's own table: ColorSymbols.h.)

#include <span>

#include "engine/render/ProceduralSprites.h"
#include "engine/ui/UiBuild.h"

namespace KelvadoPuzzle::GameIcons {

enum class Meaning {
    Coin, Lives, Settings,
    Undo, Shuffle, Recolor, AddBox,
    HomeTab, ShopTab, CollectionTab,
    Sound, Music, Vibration,
    LockGoal,
};

struct Art {
    engine::IconShape shape;
    const char* top;      // fill at the top of the gradient
    const char* bottom;   // fill at the bottom
    const char* outline;  // the second tone: rim and grooves
};

std::span<const Meaning> AllMeanings();
const Art& ArtFor(Meaning meaning);
// The icon at `size` pixels, in its own colours (or greyed when not `active`).
engine::Sprite Sprite(Meaning meaning, int size, bool active = true);
// An image of the icon, centred at `position` with the given side, that takes no taps.
engine::UIImage& Image(const char* name, engine::Transform& parent, Meaning meaning, engine::Vec2 position, float side);
// Puts an icon at the left end of a button or pill and its label in the rest (a price, a
// balance, a count): the icon `side` tall, `inset` from the left edge.
engine::UIImage& BeforeLabel(engine::Transform& box, engine::Text* label, Meaning meaning, float side, float inset = 16);

}  // namespace KelvadoPuzzle::GameIcons
