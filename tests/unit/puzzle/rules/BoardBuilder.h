/*
 * Turns brace lists into board values: MakeBoard passes each layout to MakeBox, adds up blocks,
 * locks and hidden marks as goals, and then copies the goals into the running scores, from which
 * play counts down.
 */
#pragma once
// Boards written as lists of boxes for the rule tests: colours bottom first, hidden blocks
// marked with Hidden(c), goals counted from the blocks as the level builder counts them.

#include <initializer_list>
#include <map>
#include <vector>

#include "src/puzzle/rules/BlockColorRules.h"
#include "src/puzzle/rules/BoardState.h"

namespace KelvadoPuzzle::testing {

struct Cell {
    int color;
    bool hidden = false;
    Cell(int c) : color(c) {}  // NOLINT: cells are written as plain colours
    Cell(int c, bool h) : color(c), hidden(h) {}
};
inline Cell Hidden(int color) { return Cell(color, true); }

struct BoxContents {
    std::vector<Cell> cells;
    int capacity = 4;
    std::vector<TotalObjective> objectives = {};
};

inline BoxState MakeBox(const BoxContents& layout, int index = 0) {
    BoxState box;
    box.index = index;
    box.blockLimit = layout.capacity;
    for (const Cell& cell : layout.cells) box.AddBlockColor(cell.color, cell.hidden);
    // Runs after the last block is added, since the top colour and run length depend on it.
    FindNumberOfTopLayers(box);
    if (!layout.objectives.empty()) {
        box.isLocked = true;
        box.lockedObjectives = layout.objectives;
    }
    return box;
}

inline BoardState MakeBoard(std::initializer_list<BoxContents> boxes, int totalMoves = 0) {
    BoardState board;
    // A sorted map merges a colour spread over several boxes into one entry and lists the colours
    // in ascending order.
    std::map<int, int> perColor;
    for (const BoxContents& layout : boxes) {
        // The size before the push is the new box's position, so index matches its place in boxes.
        board.boxes.push_back(MakeBox(layout, static_cast<int>(board.boxes.size())));
        for (const Cell& cell : layout.cells) {
            perColor[cell.color] += 1;
            board.counters.invisibleGoalScore += cell.hidden ? 1 : 0;
        }
        // Counts one per locked box, however many objectives its lock has.
        board.counters.lockGoalScore += layout.objectives.empty() ? 0 : 1;
    }
    for (const auto& [color, count] : perColor) {
        board.colorIndexWithCount.push_back({color, count});
        board.counters.blockGoalScore += count;
    }
    GoalCounters& c = board.counters;
    c.blockScore = c.blockGoalScore;
    c.lockScore = c.lockGoalScore;
    c.invisibleScore = c.invisibleGoalScore;
    // A total of 0 means no move limit, and movesScore then runs below zero.
    c.movesGoalScore = c.movesScore = totalMoves;
    return board;
}

inline std::vector<int> Colors(const BoardState& board, int box) { return board.boxes[box].blockColorsIndex; }

}  // namespace KelvadoPuzzle::testing
