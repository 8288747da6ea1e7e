#pragma once
// The level manager's one call into the top bar, kept apart so the level manager needs only
// this declaration rather than the top bar's header.

namespace KelvadoPuzzle {

// Shows the goal counters of the current level on the top bar, when there is one.
void RefreshTopBarGoals();

}  // namespace KelvadoPuzzle
