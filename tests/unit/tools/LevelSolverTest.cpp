// The solver on small boards whose answers are known by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>

#include "bench/levels/PlainSearch.h"
#include "tests/unit/tools/LevelBuilders.h"
#include "tools/levels/core/LevelFiles.h"
#include "tools/levels/core/LevelSolver.h"
#include "tools/levels/core/SearchState.h"

namespace KelvadoLevels {
// Test listings name the mode (found by argument-dependent lookup, so in the enum's namespace).
void PrintTo(SearchMode mode, std::ostream* os) { *os << (mode == SearchMode::Shortest ? "Shortest" : "Fast"); }
}  // namespace KelvadoLevels

namespace {

using namespace KelvadoLevels;
using KelvadoLevelsTest::MakeBoard;

SolveResult SolveWith(const KelvadoPuzzle::BoardState& board, SearchMode mode, std::size_t budget = 100000) {
    SolverOptions options;
    options.mode = mode;
    options.stateBudget = budget;
    return Solve(board, options);
}

class BothModes : public ::testing::TestWithParam<SearchMode> {};

// [0,1] [0,1] [0,1] [] of capacity 3: the three 1s gather in the empty box (three moves),
// then the 0s left on top gather (two moves).
KelvadoPuzzle::BoardState ThreePairs(int totalMoves = 0) {
    return MakeBoard({{3, {0, 1}}, {3, {0, 1}}, {3, {0, 1}}, {3, {}}}, totalMoves);
}

TEST_P(BothModes, SolvesASmallBoardAndTheSolutionWinsUnderTheRules) {
    auto board = ThreePairs();
    SolveResult result = SolveWith(board, GetParam());
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(CheckSolution(board, result.moves), "");
    if (GetParam() == SearchMode::Shortest) {
        EXPECT_TRUE(result.shortest);
        EXPECT_EQ(result.moves.size(), 5u);
    }
}

// Two full boxes [0,1] and [1,0] of capacity 2: no move is allowed at all.
TEST_P(BothModes, ProvesABoardWithoutAnyMoveUnsolvable) {
    SolveResult result = SolveWith(MakeBoard({{2, {0, 1}}, {2, {1, 0}}}), GetParam());
    EXPECT_EQ(result.status, SolveStatus::ProvenUnsolvable);
    EXPECT_TRUE(result.moves.empty());
}

// One free cell for the whole board: the blocks only shuttle back and forth.
TEST_P(BothModes, ProvesACircularBoardUnsolvableAfterSearchingIt) {
    SolveResult result = SolveWith(MakeBoard({{3, {0, 1, 1}}, {3, {1, 0, 0}}, {1, {}}}), GetParam());
    EXPECT_EQ(result.status, SolveStatus::ProvenUnsolvable);
    EXPECT_GT(result.statesStored, 1u);
}

// A run of three already in a box clears only when it lands somewhere: here in the empty box.
TEST_P(BothModes, APreformedRunClearsWhenMovedIntoAnEmptyBox) {
    auto board = MakeBoard({{4, {0, 1, 1, 1}}, {4, {}}, {4, {0}}, {4, {0}}});
    SolveResult result = SolveWith(board, GetParam());
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(CheckSolution(board, result.moves), "");
    if (GetParam() == SearchMode::Shortest) {
        EXPECT_EQ(result.moves.size(), 3u);
    }
}

// [2,1,1,1,2] receiving a 2: the three 1s clear, the 2s close up into a run of three and clear
// in the same resolution. One move wins.
TEST_P(BothModes, WinsInOneMoveThroughACascade) {
    auto board = MakeBoard({{6, {2, 1, 1, 1, 2}}, {3, {2}}});
    SolveResult result = SolveWith(board, GetParam());
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(result.moves, (std::vector<BoxMove>{{1, 0}}));
}

// A clear that uncovers blocks below, which a later move completes.
TEST(LevelSolver, UsesClearsThatUncoverBlocksBelow) {
    auto board = MakeBoard({{5, {2, 2, 0, 0}}, {2, {2, 0}}});
    SolveResult result = SolveWith(board, SearchMode::Shortest);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(result.moves, (std::vector<BoxMove>{{1, 0}, {1, 0}}));
}

// Box 2 holds two of the 1s and opens when three 0s are cleared elsewhere.
TEST_P(BothModes, OpensALockedBoxFirst) {
    auto board = MakeBoard({{3, {0, 1}}, {3, {0, 0}}, {3, {1, 1}, {{0, 3}}}, {3, {}}});
    SolveResult result = SolveWith(board, GetParam());
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(CheckSolution(board, result.moves), "");
    auto replay = board;
    for (const auto& move : result.moves) {
        if (move.first == 2 || move.second == 2) {
            EXPECT_FALSE(replay.boxes[2].isLocked);
        }
        replay.ApplyMove(move.first, move.second);
    }
    if (GetParam() == SearchMode::Shortest) {
        EXPECT_EQ(result.moves.size(), 3u);
    }
}

// The lock wants the colour it holds itself: the 1s clear, the box never opens.
TEST_P(BothModes, ALockThatNeedsItsOwnBlocksIsUnsolvable) {
    auto board = MakeBoard({{3, {1}}, {3, {1}}, {3, {0, 0, 0}, {{0, 3}}}, {3, {1}}});
    EXPECT_EQ(SolveWith(board, GetParam()).status, SolveStatus::ProvenUnsolvable);
}

TEST_P(BothModes, RespectsTheMoveBudget) {
    SolverOptions options;
    options.mode = GetParam();
    options.moveLimit = 4;  // the fewest is five
    EXPECT_EQ(Solve(ThreePairs(), options).status, SolveStatus::ProvenUnsolvable);
    options.moveLimit = 5;
    SolveResult result = Solve(ThreePairs(), options);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(result.moves.size(), 5u);
    // Without an explicit limit the level's own budget counts.
    SolverOptions own;
    own.mode = GetParam();
    EXPECT_EQ(Solve(ThreePairs(4), own).status, SolveStatus::ProvenUnsolvable);
    EXPECT_EQ(Solve(ThreePairs(5), own).status, SolveStatus::Solved);
}

TEST_P(BothModes, AnExhaustedBudgetIsNotAProof) {
    auto board = MakeBoard({{4, {0, 1, 2}}, {4, {3, 0, 1}}, {4, {2, 3, 0}}, {4, {1, 2, 3}}, {4, {}}, {4, {}}});
    SolveResult capped = SolveWith(board, GetParam(), 3);
    EXPECT_EQ(capped.status, SolveStatus::BudgetExceeded);
    EXPECT_TRUE(capped.moves.empty());
    EXPECT_EQ(SolveWith(board, GetParam()).status, SolveStatus::Solved);
}

TEST_P(BothModes, ABoardAlreadyWonNeedsNoMove) {
    KelvadoPuzzle::BoardState board = MakeBoard({{3, {}}, {3, {}}});
    board.counters.blockGoalScore = 3;
    board.counters.blockScore = 0;
    SolveResult result = SolveWith(board, GetParam());
    EXPECT_EQ(result.status, SolveStatus::Solved);
    EXPECT_TRUE(result.moves.empty());
}

// Hidden covers change nothing for the solver: it knows their colours.
TEST_P(BothModes, SeesThroughHiddenBlocks) {
    auto covered = MakeBoard({{3, {0, 1}, {}, {0}}, {3, {0, 1}, {}, {0}}, {3, {0, 1}}, {3, {}}});
    SolveResult result = SolveWith(covered, GetParam());
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(CheckSolution(covered, result.moves), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, BothModes, ::testing::Values(SearchMode::Shortest, SearchMode::Fast),
                         [](const auto& info) { return info.param == SearchMode::Shortest ? "Shortest" : "Fast"; });

TEST(CheckSolution, SaysWhatIsWrongWithASolution) {
    struct Case {
        std::vector<BoxMove> moves;
        const char* expected;
    };
    const Case cases[] = {
        {{{0, 0}}, "refused: SameBox"},
        {{{0, 3}}, "ends without the win"},
        {{{0, 3}, {1, 3}, {2, 3}, {0, 1}, {2, 1}, {1, 0}}, "wins before the end"},
        {{}, "not won"},
    };
    for (const auto& c : cases) {
        std::string problem = CheckSolution(ThreePairs(), c.moves);
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
    }
    EXPECT_EQ(CheckSolution(ThreePairs(), {{0, 3}, {1, 3}, {2, 3}, {0, 1}, {2, 1}}), "");
    EXPECT_NE(CheckSolution(ThreePairs(4), {{0, 3}, {1, 3}, {2, 3}, {0, 1}, {2, 1}}).find("uses up the move budget"), std::string::npos);
}

std::vector<std::uint8_t> Packed(const StateCodec& codec, const KelvadoPuzzle::BoardState& board) {
    std::vector<std::uint8_t> code(codec.CodeSize() + StateCodec::kSlack);
    codec.Encode(board, code.data());
    code.resize(codec.CodeSize());
    return code;
}

TEST(StateCodec, ForgetsTheOrderOfTheBoxesButNotTheirContents) {
    auto a = MakeBoard({{3, {0, 1}}, {3, {}}, {4, {2}}});
    auto b = MakeBoard({{3, {}}, {4, {2}}, {3, {0, 1}}});
    auto c = MakeBoard({{3, {1, 0}}, {3, {}}, {4, {2}}});
    StateCodec codec(a);
    EXPECT_EQ(Packed(codec, a), Packed(codec, b));
    EXPECT_NE(Packed(codec, a), Packed(codec, c));
    EXPECT_EQ(codec.CodeSize(), 10u);  // one byte a cell
}

// Box 2 waits for three 0s; once open it is a box like box 3.
TEST(StateCodec, KeepsALockWhileItIsClosedAndForgetsItOnceOpen) {
    auto start = MakeBoard({{3, {0, 1}}, {3, {0, 0}}, {3, {1, 1}, {{0, 3}}}, {3, {}}});
    StateCodec codec(start);
    auto counted = start;
    counted.boxes[2].lockedObjectives[0].count = 2;
    EXPECT_NE(Packed(codec, start), Packed(codec, counted));

    auto opened = start;
    opened.boxes[2].isLocked = false;
    opened.boxes[2].lockedObjectives[0].count = 0;
    opened.boxes[2].blockColorsIndex = {};
    opened.boxes[3].blockColorsIndex = {1, 1};
    auto plain = opened;
    std::swap(plain.boxes[2].blockColorsIndex, plain.boxes[3].blockColorsIndex);
    EXPECT_EQ(Packed(codec, opened), Packed(codec, plain));
}

// The packed child the solver builds from its parent's code equals the child packed afresh,
// for every move of boards with clears, cascades and a lock that opens; decoding gives back
// what the rules read.
TEST(StateCodec, PacksEveryChildLikeTheRulesLeaveIt) {
    const std::vector<KelvadoPuzzle::BoardState> boards = {
        MakeBoard({{3, {0, 1}}, {3, {0, 0}}, {3, {1, 1}, {{0, 3}}}, {3, {}}}),
        MakeBoard({{6, {2, 1, 1, 1, 2}}, {3, {2}}, {4, {}}, {3, {2, 2}}}),
        MakeBoard({{4, {0, 1, 2}}, {4, {3, 0, 1}}, {4, {2, 3, 0}}, {4, {1, 2, 3}}, {4, {}}, {4, {}}}),
    };
    for (const auto& start : boards) {
        StateCodec codec(start);
        std::vector<std::uint8_t> parent = Packed(codec, start);
        parent.resize(codec.CodeSize() + StateCodec::kSlack);
        KelvadoPuzzle::BoardState board = codec.SlotBoard();
        codec.Decode(parent.data(), start.counters.movesScore, board);
        EXPECT_EQ(board.counters, start.counters);
        EXPECT_EQ(board.colorIndexWithCount, start.colorIndexWithCount);
        for (const auto& [source, target] : board.LegalMoves()) {
            KelvadoPuzzle::BoardState child = board;
            KelvadoPuzzle::MoveOutcome outcome = child.ApplyMove(source, target);
            std::vector<std::uint8_t> changed(codec.CodeSize() + StateCodec::kSlack);
            auto [from, to] = codec.EncodeChange(parent.data(), child, source, target, !outcome.clearedGroups.empty(), changed.data());
            changed.resize(codec.CodeSize());
            EXPECT_EQ(changed, Packed(codec, child)) << source << " -> " << target;

            changed.resize(codec.CodeSize() + StateCodec::kSlack);
            KelvadoPuzzle::BoardState decoded = codec.SlotBoard();
            codec.Decode(changed.data(), child.counters.movesScore, decoded);
            EXPECT_EQ(decoded.counters, child.counters);
            EXPECT_EQ(decoded.colorIndexWithCount, child.colorIndexWithCount);
            EXPECT_EQ(decoded.boxes[static_cast<std::size_t>(from)].blockColorsIndex, child.boxes[static_cast<std::size_t>(source)].blockColorsIndex);
            EXPECT_EQ(decoded.boxes[static_cast<std::size_t>(to)].blockColorsIndex, child.boxes[static_cast<std::size_t>(target)].blockColorsIndex);
        }
    }
}

// The solver, with its pruning and merged boards, finds as few moves as the plain search.
TEST(LevelSolver, FindsAsFewMovesAsThePlainSearch) {
    std::vector<KelvadoPuzzle::BoardState> boards = {
        ThreePairs(),
        MakeBoard({{4, {0, 1, 1, 1}}, {4, {}}, {4, {0}}, {4, {0}}}),
        MakeBoard({{3, {0, 1}}, {3, {0, 0}}, {3, {1, 1}, {{0, 3}}}, {3, {}}}),
        MakeBoard({{4, {0, 1, 2}}, {4, {3, 0, 1}}, {4, {2, 3, 0}}, {4, {1, 2, 3}}, {4, {}}, {4, {}}}),
        MakeBoard({{3, {1, 0}}, {3, {0, 1}}, {3, {2, 1}, {{0, 3}}}, {3, {2, 0}}, {2, {2}}, {3, {}}}),
    };
    auto levels = LoadLevelList(std::string(KELVADO_SOURCE_DIR) + "/assets/Resources/JsonFiles/AllLevels.json");
    ASSERT_TRUE(levels.ok()) << levels.error();
    const std::vector<int> shipped = {1, 2, 5, 10, 11, 18, 100, 112, 124, 136, 150};  // most with locked boxes
    for (const auto& level : levels.value()) {
        if (std::find(shipped.begin(), shipped.end(), level.levelIndex) != shipped.end()) {
            boards.push_back(KelvadoPuzzle::BoardFromLevel(level));
        }
    }
    ASSERT_EQ(boards.size(), 5u + shipped.size());
    for (std::size_t i = 0; i < boards.size(); ++i) {
        SolveResult result = SolveWith(boards[i], SearchMode::Shortest, 2'000'000);
        std::optional<int> plain = KelvadoLevelsBench::PlainFewestMoves(boards[i]);
        ASSERT_EQ(result.Solved(), plain.has_value()) << "board " << i;
        if (!plain) continue;
        EXPECT_EQ(static_cast<int>(result.moves.size()), *plain) << "board " << i;
        EXPECT_EQ(CheckSolution(boards[i], result.moves), "") << "board " << i;
    }
}

}  // namespace
