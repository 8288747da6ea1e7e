#pragma once
// The level manager's one call into the top bar, kept apart so the level folder needs only
// this declaration.

namespace KelvadoPuzzle {

// Shows the goal counters of the current level on the top bar, when there is one.
void RefreshTopBarGoals();

}  // namespace KelvadoPuzzle
