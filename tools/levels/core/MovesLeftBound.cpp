/*
 * Numbers the colours of the start board and decides there whether the bound applies at all; each
 * later call recounts runs and blocks per colour and sums what the colours still need. The count
 * vectors are reused between calls, so one object must not serve two threads at once.
 */
#include "tools/levels/core/MovesLeftBound.h"

#include <algorithm>

#include "src/puzzle/rules/BlockColorRules.h"

namespace KelvadoLevels {

using KelvadoPuzzle::BoardState;
using KelvadoPuzzle::BoxState;

MovesLeftBound::MovesLeftBound(const BoardState& start) {
    int blocks = 0;
    bool runOfThree = false;
    for (const BoxState& box : start.boxes) {
        blocks += box.NumberOfTotalBlocks();
        runOfThree = runOfThree || !KelvadoPuzzle::FindAllMatchThreeGroups(box).empty();
        for (int color : box.blockColorsIndex) {
            // Returning here leaves _active false, so a board with a negative colour gets the
            // bound 0.
            if (color < 0) return;
            if (static_cast<std::size_t>(color) >= _dense.size()) _dense.resize(static_cast<std::size_t>(color) + 1, -1);
            int& dense = _dense[static_cast<std::size_t>(color)];
            // Places follow first appearance: colours 5, 2, 5 give 5 place 0 and 2 place 1.
            if (dense < 0) dense = static_cast<int>(_runs.size()), _runs.push_back(0);
        }
    }
    _blocks.assign(_runs.size(), 0);
    // The win comes when the block score reaches 0; it counts down by the blocks cleared, so
    // only a score equal to the blocks on the board asks for every block to go.
    _active = !runOfThree && start.counters.blockGoalScore > 0 && start.counters.blockScore == blocks;
}

int MovesLeftBound::operator()(const BoardState& board) {
    if (!_active) return 0;
    std::fill(_runs.begin(), _runs.end(), 0);
    std::fill(_blocks.begin(), _blocks.end(), 0);
    for (const BoxState& box : board.boxes) {
        const auto& colors = box.blockColorsIndex;
        for (std::size_t k = 0; k < colors.size(); ++k) {
            int dense = _dense[static_cast<std::size_t>(colors[k])];
            _blocks[static_cast<std::size_t>(dense)] += 1;
            if (k == 0 || colors[k] != colors[k - 1]) _runs[static_cast<std::size_t>(dense)] += 1;
        }
    }
    int bound = 0;
    for (std::size_t c = 0; c < _runs.size(); ++c) {
        int runs = _runs[c];
        // With 4 runs and 5 blocks this is max(2, 4 - 1) = 3: only one clear is possible, so the
        // joins must do the rest.
        bound += std::max((runs + 1) / 2, runs - _blocks[c] / 3);
    }
    return bound;
}

}  // namespace KelvadoLevels
