#pragma once
// The recolor booster's work once LevelManager::RecolorIndexes has chosen the colour pair: lock
// objectives following the change, and the shake-then-recolour of the board's blocks.

#include "engine/core/Routine.h"

namespace KelvadoPuzzle {

// Every locked box's objectives of oldColor become newColor; the lock counters redraw.
void RecolorLockedObjectives(int oldColor, int newColor);

// Shakes every block of oldColor, changes the data at once and the blocks' colour when their
// shake ends, then reveals and resolves the changed boxes.
engine::Routine RecolorBoard(int oldColor, int newColor);

inline constexpr float kRecolorShakeSeconds = 0.4f;

}  // namespace KelvadoPuzzle
