#pragma once
// The goals a level record sets when it is built or previewed, and the board it describes in
// terms of the rules (src/puzzle/rules), for the level builder and the command-line tools.

#include <vector>

#include "src/puzzle/data/LevelRecords.h"
#include "src/puzzle/rules/BoardState.h"

namespace KelvadoPuzzle {

struct LevelGoals {
    // Sum of the counts of the level's objectives: the block goal.
    static int GetTotalBlocksCount(const AllItems& level);
    // Every -2 in every items list of every cell, wherever it stands: the hidden-block goal.
    static int GetTotalInvisibleBlocksCount(const AllItems& level);
    // Slots with at least one objective: the lock goal.
    static int GetTotalLockBoxCount(const AllItems& level);
    // Blocks per colour from the objectives (entries of one colour add up), ascending by colour.
    static std::vector<TotalObjective> ColorIndexWithCount(const AllItems& level);
    // Goals with every score equal to its goal, as at the start of the level.
    static GoalCounters Counters(const AllItems& level);
};

// The box a slot describes, at position `index` of the board. Cells without a block are
// skipped; the capacity is the number of cells; a slot with objectives starts locked.
BoxState BoxFromSlot(const Slot& slot, int index);

// The board at the start of the level: boxes in slot order, fresh goals and colour counts.
BoardState BoardFromLevel(const AllItems& level);

// Undo-log snapshot of a box.
MovesBlock SnapshotBox(const BoxState& box);
// The undo-log entry of a transfer, taken right after its colour data moved.
Move MakeMove(const BoxState& first, const BoxState& second, int transferBlocks, int colorIndex);

}  // namespace KelvadoPuzzle
