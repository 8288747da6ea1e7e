/*
 * Turns a level record into the goals and board that play starts from, and turns boxes back into
 * undo-log records. BoardFromLevel is the main path: it builds one box per slot through
 * BoxFromSlot, then adds the counters and colour counts. The block goal comes from the level's
 * objectives, not from the blocks in the cells, while the hidden-block and lock goals are counted
 * from the slots. The functions keep no state and leave their inputs unchanged.
 */
#include "src/puzzle/data/LevelGoals.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/util/Numbers.h"
#include "src/puzzle/rules/BlockColorRules.h"

namespace KelvadoPuzzle {

// Sums are taken in 64 bits and clamped to the 32-bit range: a record read from a file is
// bounds-checked (LevelBounds.h), but a record made in code is not, and the sum of 32-bit
// counts must not overflow.
int LevelGoals::GetTotalBlocksCount(const AllItems& level) {
    std::int64_t total = 0;
    for (const auto& objective : level.levelMeta.levelConditions.totalObjectives) total += objective.count;
    return engine::SaturateToInt32(total);
}

int LevelGoals::GetTotalInvisibleBlocksCount(const AllItems& level) {
    std::int64_t total = 0;
    for (const auto& slot : level.slots.slots) {
        for (const auto& cell : slot.gameItems) {
            // Counts entries, not cells: {3, -2} adds 1 and {3, -2, -2} adds 2, whereas IsHidden
            // looks at items[1] alone.
            total += std::count(cell.items.begin(), cell.items.end(), kHiddenBlockMark);
        }
    }
    return engine::SaturateToInt32(total);
}

int LevelGoals::GetTotalLockBoxCount(const AllItems& level) {
    // A slot with three objectives still adds 1. BoxFromSlot locks on the same condition, so this
    // goal equals the number of boxes that start locked.
    return static_cast<int>(std::count_if(level.slots.slots.begin(), level.slots.slots.end(),
                                          [](const Slot& slot) { return !slot.slotObjectives.empty(); }));
}

std::vector<TotalObjective> LevelGoals::ColorIndexWithCount(const AllItems& level) {
    // The ordered map both merges the entries of a colour and sorts them: (2,3), (0,3), (2,4)
    // become (0,3), (2,7).
    std::map<int, std::int64_t> counts;
    for (const auto& objective : level.levelMeta.levelConditions.totalObjectives) {
        counts[objective.objective] += objective.count;
    }
    std::vector<TotalObjective> result;
    for (const auto& [color, count] : counts) result.push_back({color, engine::SaturateToInt32(count)});
    return result;
}

GoalCounters LevelGoals::Counters(const AllItems& level) {
    GoalCounters c;
    c.movesGoalScore = c.movesScore = level.levelMeta.levelConditions.totalMoves;
    c.blockGoalScore = c.blockScore = GetTotalBlocksCount(level);
    c.invisibleGoalScore = c.invisibleScore = GetTotalInvisibleBlocksCount(level);
    c.lockGoalScore = c.lockScore = GetTotalLockBoxCount(level);
    return c;
}

BoxState BoxFromSlot(const Slot& slot, int index) {
    BoxState box;
    box.index = index;
    // Taken from all cells, empty ones included: five cells with three blocks give a limit of 5.
    box.blockLimit = static_cast<int>(slot.gameItems.size());
    for (const auto& cell : slot.gameItems) {
        if (cell.HasBlock()) box.AddBlockColor(cell.ColorIndex(), cell.IsHidden());
    }
    // Comes after the loop so that it works on the complete stack.
    FindNumberOfTopLayers(box);
    if (!slot.slotObjectives.empty()) {
        box.isLocked = true;
        box.lockedObjectives = slot.slotObjectives;
    }
    return box;
}

BoardState BoardFromLevel(const AllItems& level) {
    BoardState board;
    const auto& slots = level.slots.slots;
    board.boxes.reserve(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) board.boxes.push_back(BoxFromSlot(slots[i], static_cast<int>(i)));
    // Goals and colour counts are read from the record, not from the boxes built above, so they
    // don't depend on that step.
    board.counters = LevelGoals::Counters(level);
    board.colorIndexWithCount = LevelGoals::ColorIndexWithCount(level);
    return board;
}

MovesBlock SnapshotBox(const BoxState& box) {
    // The braces fill the members by position, so this order must follow the declaration of
    // MovesBlock. The colours are copied, so later changes to the box don't reach the log.
    return MovesBlock{box.numberOfTopColorLayers, box.blockColorsIndex, box.index};
}

Move MakeMove(const BoxState& first, const BoxState& second, int transferBlocks, int colorIndex) {
    // The last two values are both int, so swapping them would still compile.
    return Move{SnapshotBox(first), SnapshotBox(second), transferBlocks, colorIndex};
}

}  // namespace KelvadoPuzzle
