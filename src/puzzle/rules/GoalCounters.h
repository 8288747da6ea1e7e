#pragma once
// The goal counters of a running level. A goal is the level's starting amount, the score what
// is left: blocks to clear, locked boxes still closed, hidden blocks not yet revealed, moves
// left. A moves goal of 0 means no move limit; the moves score then runs below zero unnoticed.

namespace KelvadoPuzzle {

struct GoalCounters {
    int blockScore = 0;
    int blockGoalScore = 0;
    int lockScore = 0;
    int lockGoalScore = 0;
    int invisibleScore = 0;
    int invisibleGoalScore = 0;
    int movesScore = 0;
    int movesGoalScore = 0;

    bool HasMoveLimit() const { return movesGoalScore > 0; }

    bool operator==(const GoalCounters&) const = default;
};

}  // namespace KelvadoPuzzle
