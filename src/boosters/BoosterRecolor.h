#pragma once
// The recolor booster's work: the colour pair (a random colour with blocks, turned into a
// colour still on the board where one exists) with the level's colour tally updated, lock
// objectives following the change, and the shake-then-recolour of the board's blocks.

#include <map>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/util/Random.h"

namespace KelvadoPuzzle {

// (old, new); (0, 0) and the tally untouched when no pair exists.
std::pair<int, int> RecolorIndexes(std::map<int, int>& tally, engine::Random& random);
// On the level's tally with the game's random source.
std::pair<int, int> RecolorIndexes();

// Every locked box's objectives of oldColor become newColor; the lock counters redraw.
void RecolorLockedObjectives(int oldColor, int newColor);

// Shakes every block of oldColor, changes the data at once and the blocks' colour when their
// shake ends, then reveals and resolves the changed boxes.
engine::Routine RecolorBoard(int oldColor, int newColor);

inline constexpr float kRecolorShakeSeconds = 0.4f;

}  // namespace KelvadoPuzzle
