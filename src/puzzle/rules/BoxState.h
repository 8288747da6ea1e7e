#pragma once
// One box of the board as plain data: capacity, lock state and objectives, and the colours of
// its blocks bottom first with the run of equal colours on top. The board component `BlockData`
// holds one; the command-line tools use it directly.
//
// The plain mutators below do not recompute the top run; callers run FindNumberOfTopLayers
// afterwards (see BlockColorRules.h). Operations given an index or count outside the box change
// nothing and return false, so callers can log and carry on.

#include <cstdint>
#include <vector>

#include "src/puzzle/rules/TotalObjective.h"

namespace KelvadoPuzzle {

inline constexpr int kNoColor = -1;

struct BoxState {
    int index = 0;  // position of the box in the board's box list
    int blockLimit = 0;
    bool isLocked = false;
    std::vector<TotalObjective> lockedObjectives;
    int topColorIndex = kNoColor;
    std::vector<int> blockColorsIndex;  // bottom first
    int numberOfTopColorLayers = 0;
    // 1 for a block still under its cover; same positions as blockColorsIndex. Hidden blocks
    // count in runs, moves and matches like any other; only the hidden-block goal sees them.
    std::vector<std::uint8_t> hiddenBlocks;

    int NumberOfTotalBlocks() const { return static_cast<int>(blockColorsIndex.size()); }
    bool IsEmpty() const { return blockColorsIndex.empty(); }
    bool IsFull() const { return NumberOfTotalBlocks() >= blockLimit; }
    int FreeCells() const { return blockLimit > NumberOfTotalBlocks() ? blockLimit - NumberOfTotalBlocks() : 0; }
    bool IsHidden(int position) const;
    int HiddenCount() const;

    void SetIndex(int value) { index = value; }
    void SetBlockLimit(int value) { blockLimit = value; }
    void SetTopColorIndex(int value) { topColorIndex = value; }
    void SetNumberOfTopColorLayers(int value) { numberOfTopColorLayers = value; }
    void SetLocked(bool value) { isLocked = value; }
    void SetLockedObjectives(std::vector<TotalObjective> objectives) { lockedObjectives = std::move(objectives); }

    // Puts a block on top.
    void AddBlockColor(int colorIndex, bool hidden = false);
    // Removes the top `count` blocks; a count not smaller than the size empties the box.
    bool RemoveLastBlockColors(int count);
    // Removes the run whose top block is at `startIndex`: with s = startIndex + 1 and
    // count = min(count, s), the `count` blocks from position s - count.
    bool RemoveColorRangeFromIndex(int count, int startIndex);
    void ClearBlockColorsIndex();
    // Every block of the old colour takes the new one (recolor booster).
    void ReplaceColor(int oldColorIndex, int newColorIndex);
    // Every lock objective of the old colour takes the new one (recolor booster).
    void UpdateLockedObjectivesColor(int oldColor, int newColor);
    // Uncovers the block at `position`; true when it was hidden.
    bool Reveal(int position);

    bool operator==(const BoxState&) const = default;
};

}  // namespace KelvadoPuzzle
