/*
 * Builds level records and boards for tests from short box descriptions. MakeLevel writes the
 * cells, locks and positions and derives the level's goals from the colours it placed; MakeBoard
 * passes that record through BoardFromLevel, so both forms agree.
 */
#pragma once
// Small hand-made boards for the level tool tests: a box is its capacity and its colours
// bottom first, optionally locked with objectives.

#include <vector>

#include "src/puzzle/data/LevelGoals.h"
#include "src/puzzle/data/LevelRecords.h"

namespace KelvadoLevelsTest {

using KelvadoPuzzle::AllItems;

struct BoxContents {
    int capacity = 3;
    std::vector<int> colors;
    std::vector<KelvadoPuzzle::TotalObjective> lock = {};
    // Cell indexes from the bottom, starting at 0; an index above the last colour has no effect.
    std::vector<int> hidden = {};  // cells under a cover
};

inline AllItems MakeLevel(const std::vector<BoxContents>& boxes, int totalMoves = 0, int levelIndex = 1) {
    AllItems level;
    level.levelIndex = levelIndex;
    level.levelMeta.levelConditions.totalMoves = totalMoves;
    // One counter for each colour, so colours must lie in 0 to 7.
    std::vector<int> counts(8, 0);
    float x = -static_cast<float>(boxes.size() - 1);
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        KelvadoPuzzle::Slot slot;
        slot.index = static_cast<int>(b);
        slot.size = boxes[b].capacity;
        // Runs over the capacity, not the colours: capacity 3 with {0, 1} and cell 0 hidden gives
        // [0, mark], [1], [-1].
        for (int cell = 0; cell < boxes[b].capacity; ++cell) {
            KelvadoPuzzle::GameItem item;
            if (cell < static_cast<int>(boxes[b].colors.size())) {
                int color = boxes[b].colors[static_cast<std::size_t>(cell)];
                item.items = {color};
                counts[static_cast<std::size_t>(color)] += 1;
                for (int h : boxes[b].hidden) {
                    if (h == cell) item.items.push_back(KelvadoPuzzle::kHiddenBlockMark);
                }
            } else {
                item.items = {-1};
            }
            slot.gameItems.push_back(item);
        }
        slot.slotObjectives = boxes[b].lock;
        // Four boxes stand at x = -3, -1, 1 and 3.
        slot.position = {x + 2.0f * static_cast<float>(b) * (boxes.size() > 5 ? 0.5f : 1.0f), 0, 0};
        level.slots.slots.push_back(slot);
    }
    for (int color = 0; color < 8; ++color) {
        // The goal for a colour is its full count, blocks in locked boxes included.
        if (counts[static_cast<std::size_t>(color)]) level.levelMeta.levelConditions.totalObjectives.push_back({color, counts[static_cast<std::size_t>(color)]});
    }
    return level;
}

inline KelvadoPuzzle::BoardState MakeBoard(const std::vector<BoxContents>& boxes, int totalMoves = 0) {
    return KelvadoPuzzle::BoardFromLevel(MakeLevel(boxes, totalMoves));
}

}  // namespace KelvadoLevelsTest
