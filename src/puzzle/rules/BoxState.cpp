/*
 * Edits a box's colours and covers as two parallel lists. Adding, removing and clearing touch
 * both, so a position means the same block in each; recolouring and revealing change one list's
 * values but not its length.
 */
#include "src/puzzle/rules/BoxState.h"

#include <algorithm>

namespace KelvadoPuzzle {

bool BoxState::IsHidden(int position) const {
    return position >= 0 && position < static_cast<int>(hiddenBlocks.size()) && hiddenBlocks[position] != 0;
}

int BoxState::HiddenCount() const {
    return static_cast<int>(std::count(hiddenBlocks.begin(), hiddenBlocks.end(), std::uint8_t{1}));
}

void BoxState::AddBlockColor(int colorIndex, bool hidden) {
    blockColorsIndex.push_back(colorIndex);
    hiddenBlocks.push_back(hidden ? 1 : 0);
}

// With 5 blocks, a count of 2 keeps 3 and a count of 7 keeps none.
bool BoxState::RemoveLastBlockColors(int count) {
    if (count < 0) return false;
    std::size_t keep = count >= NumberOfTotalBlocks() ? 0 : blockColorsIndex.size() - static_cast<std::size_t>(count);
    blockColorsIndex.resize(keep);
    hiddenBlocks.resize(keep);
    return true;
}

bool BoxState::RemoveColorRangeFromIndex(int count, int startIndex) {
    if (count < 0 || startIndex < 0 || startIndex >= NumberOfTotalBlocks()) return false;
    int s = startIndex + 1;
    // Stops at the bottom: startIndex 4 with count 3 erases positions 2 to 4, while startIndex 2
    // with count 5 erases only 0 to 2.
    int removed = std::min(count, s);
    blockColorsIndex.erase(blockColorsIndex.begin() + (s - removed), blockColorsIndex.begin() + s);
    hiddenBlocks.erase(hiddenBlocks.begin() + (s - removed), hiddenBlocks.begin() + s);
    return true;
}

void BoxState::ClearBlockColorsIndex() {
    blockColorsIndex.clear();
    hiddenBlocks.clear();
}

// Can lengthen the top run: turning 1 into 2 in [1, 2, 2] makes a run of 3.
void BoxState::ReplaceColor(int oldColorIndex, int newColorIndex) {
    std::replace(blockColorsIndex.begin(), blockColorsIndex.end(), oldColorIndex, newColorIndex);
}

void BoxState::UpdateLockedObjectivesColor(int oldColor, int newColor) {
    for (auto& objective : lockedObjectives) {
        if (objective.objective == oldColor) objective.objective = newColor;
    }
}

// Gives true only once per cover, which lets BoardState count each reveal a single time.
bool BoxState::Reveal(int position) {
    if (!IsHidden(position)) return false;
    hiddenBlocks[position] = 0;
    return true;
}

}  // namespace KelvadoPuzzle
