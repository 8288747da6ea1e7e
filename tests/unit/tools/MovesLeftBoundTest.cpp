// The lower bound that orders the fewest-moves search: it never says more than the moves left
// and drops by at most one a move, so the search still finds the fewest moves.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bench/levels/PlainSearch.h"
#include "tests/unit/tools/LevelBuilders.h"
#include "tools/levels/core/LevelGenerator.h"
#include "tools/levels/core/LevelSolver.h"
#include "tools/levels/core/MovesLeftBound.h"

namespace {

using namespace KelvadoLevels;
using KelvadoLevelsTest::MakeBoard;
using KelvadoLevelsTest::MakeLevel;

TEST(MovesLeftBound, CountsTheRunsEachColourStillHasToJoin) {
    struct Case {
        std::string what;
        KelvadoPuzzle::BoardState board;
        int bound;
    };
    const Case cases[] = {
        // Three runs of a colour: two moves join them and the second clears them.
        {"three pairs", MakeBoard({{3, {0, 1}}, {3, {0, 1}}, {3, {0, 1}}, {3, {}}}), 4},
        // Six single blocks of one colour: at most two clears, so four moves join nothing.
        {"six singles", MakeBoard({{2, {0, 1}}, {2, {0, 1}}, {2, {0, 1}}, {2, {0}}, {2, {0}}, {2, {0}}, {3, {}}, {3, {}}}), 4 + 2},
        {"one run short of a clear", MakeBoard({{3, {0, 0}}, {3, {0}}}), 1},
        {"nothing left", MakeBoard({{3, {}}, {3, {}}}), 0},
    };
    for (const Case& c : cases) {
        MovesLeftBound bound(c.board);
        EXPECT_TRUE(bound.Active() || c.bound == 0) << c.what;
        EXPECT_EQ(bound(c.board), c.bound) << c.what;
    }
}

TEST(MovesLeftBound, SaysNothingWhereAMoveCanClearMoreThanItsOwnColour) {
    // A run of three waits in a box: the move that lands on it clears it too.
    KelvadoPuzzle::BoardState preformed = MakeBoard({{4, {1, 1, 1}}, {3, {0, 0}}, {3, {0}}});
    // The block goal is reached before every block is gone.
    KelvadoPuzzle::AllItems level = MakeLevel({{3, {0, 1}}, {3, {0, 1}}, {3, {0, 1}}, {3, {}}});
    level.levelMeta.levelConditions.totalObjectives = {{1, 3}};
    KelvadoPuzzle::BoardState shortGoal = KelvadoPuzzle::BoardFromLevel(level);
    for (const auto* board : {&preformed, &shortGoal}) {
        MovesLeftBound bound(*board);
        EXPECT_FALSE(bound.Active());
        EXPECT_EQ(bound(*board), 0);
    }
    // The 1s alone decide the win there.
    SolveResult result = Solve(shortGoal);
    ASSERT_TRUE(result.Solved());
    EXPECT_EQ(result.moves.size(), 3u);
    EXPECT_EQ(KelvadoLevelsBench::PlainFewestMoves(shortGoal), 3);
}

// Random boards of several shapes, with locked boxes and move budgets: the search finds the
// plain search's counts, and along each solution the bound stays at or under the moves left
// and drops by at most one a move.
TEST(MovesLeftBound, KeepsTheSearchExactOnRandomBoards) {
    struct Shape {
        LevelParams params;
        int totalMoves;
    };
    auto shape = [](int boxes, int capacity, int colors, int blocksPerColor, int empty, int locks, int totalMoves) {
        LevelParams p;
        p.boxes = boxes;
        p.capacity = capacity;
        p.colors = colors;
        p.blocksPerColor = blocksPerColor;
        p.emptyBoxes = empty;
        p.locks = locks;
        return Shape{p, totalMoves};
    };
    const Shape shapes[] = {
        shape(5, 3, 3, 3, 1, 0, 0), shape(5, 4, 4, 3, 1, 0, 0), shape(4, 4, 2, 6, 1, 0, 0),
        shape(6, 3, 4, 3, 1, 1, 0), shape(5, 4, 4, 3, 1, 1, 14), shape(6, 4, 5, 3, 2, 0, 12),
    };
    int solved = 0;
    int unsolvable = 0;
    SeededRandom random(7);
    for (const Shape& s : shapes) {
        for (int draw = 0; draw < 8; ++draw) {
            std::optional<KelvadoPuzzle::AllItems> level = MakeCandidate(s.params, random);
            if (!level) continue;
            level->levelMeta.levelConditions.totalMoves = s.totalMoves;
            KelvadoPuzzle::BoardState board = KelvadoPuzzle::BoardFromLevel(*level);
            std::string what = "shape " + std::to_string(&s - shapes) + " draw " + std::to_string(draw);
            SolveResult result = Solve(board);
            std::optional<int> plain = KelvadoLevelsBench::PlainFewestMoves(board);
            ASSERT_NE(result.status, SolveStatus::BudgetExceeded) << what;
            ASSERT_EQ(result.Solved(), plain.has_value()) << what;
            if (!plain) {
                ++unsolvable;
                continue;
            }
            ++solved;
            ASSERT_EQ(static_cast<int>(result.moves.size()), *plain) << what;
            MovesLeftBound bound(board);
            EXPECT_TRUE(bound.Active()) << what;
            int left = *plain;
            int last = bound(board);
            for (const BoxMove& move : result.moves) {
                EXPECT_LE(last, left) << what;
                board.ApplyMove(move.first, move.second);
                --left;
                int next = bound(board);
                EXPECT_LE(last - next, 1) << what;
                last = next;
            }
            EXPECT_EQ(last, 0) << what;
        }
    }
    // The draws hold both kinds of answer.
    EXPECT_GT(solved, 10);
    EXPECT_GT(unsolvable, 0);
}

}  // namespace
