/*
 * Plays moves on small boards and checks the outcome they report together with the board and
 * counters they leave. ApplyMove checks the two boxes, carries over as much of the top run as
 * fits, reveals covered blocks, clears matches in the receiver pass by pass, counts down the locks
 * and then decides between win, out of moves and stuck. The counters start at their goals and fall
 * towards zero. Box numbers are positions in the MakeBoard list, and block positions count from
 * the bottom.
 */
#include "src/puzzle/rules/BoardState.h"

#include <gtest/gtest.h>

#include "tests/unit/puzzle/rules/BoardBuilder.h"

namespace KelvadoPuzzle {
namespace {

using testing::Colors;
using testing::Hidden;
using testing::MakeBoard;

TEST(BoardStateMoveTest, MovesAsMuchOfTheTopRunAsFitsForOneMove) {
    BoardState board = MakeBoard({{{0, 1, 1, 1}, 4}, {{2, 1}, 3}}, 10);
    MoveOutcome out = board.ApplyMove(0, 1);
    ASSERT_TRUE(out.Applied());
    // The receiver holds 2 of 3 blocks, so one of the three 1s fits and a run of 2 stays behind.
    // The move costs one of the ten whatever number of blocks it carries.
    EXPECT_EQ(out.movedCount, 1);
    EXPECT_EQ(out.remainingRun, 2);
    EXPECT_EQ(out.targetCountBefore, 2);
    EXPECT_EQ(out.colorIndex, 1);
    EXPECT_EQ(Colors(board, 0), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Colors(board, 1), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(board.counters.movesScore, 9);
}

TEST(BoardStateMoveTest, TapRulesDecideWhichTransfersAreAllowed) {
    // 0: [1,2]  1: [2] (room)  2: [] (empty)  3: [2,2,2] full  4: locked [2]  5: [1,3] other top
    BoardState board = MakeBoard({{{1, 2}, 3}, {{2}, 3}, {{}, 3}, {{2, 2, 2}, 3}, {{2}, 3, {{5, 3}}}, {{1, 3}, 3}}, 0);
    struct Case {
        int source, target;
        MoveCheck check;
    };
    // An empty box takes any colour, while a box with blocks needs the same colour on top. Box 3
    // shares colour 2 but has no room, and box 4 has room but is locked. Index 6 is one past the
    // end.
    const std::vector<Case> cases = {
        {0, 1, MoveCheck::Allowed},       {0, 2, MoveCheck::Allowed},        {0, 0, MoveCheck::SameBox},
        {0, 3, MoveCheck::TargetFull},    {0, 4, MoveCheck::TargetLocked},   {0, 5, MoveCheck::ColorMismatch},
        {2, 0, MoveCheck::SourceEmpty},   {4, 2, MoveCheck::SourceLocked},   {0, 6, MoveCheck::InvalidBox},
        {-1, 0, MoveCheck::InvalidBox},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board.CheckMove(c.source, c.target), c.check) << c.source << " -> " << c.target;
    }
    EXPECT_FALSE(board.CanSelect(2));
    EXPECT_FALSE(board.CanSelect(4));
    // A full box can still be picked as a source; being empty or locked is what rules a box out.
    EXPECT_TRUE(board.CanSelect(3));

    // A refused move must leave the whole board equal to its copy, counters included.
    BoardState before = board;
    EXPECT_EQ(board.ApplyMove(0, 5).check, MoveCheck::ColorMismatch);
    EXPECT_EQ(board, before);
}

TEST(BoardStateMoveTest, AMoveLimitStopsTapsAtZeroWhileNoLimitRunsBelowZero) {
    BoardState limited = MakeBoard({{{1}, 3}, {{}, 3}, {{2}, 3}}, 10);
    // The goal of 10 stays, which marks the board as limited, and only the running score drops to
    // zero. On the board below the goal itself is 0, so two moves take the score to -2 and play
    // goes on.
    limited.counters.movesScore = 0;
    EXPECT_FALSE(limited.AcceptsMoves());
    EXPECT_EQ(limited.CheckMove(0, 1), MoveCheck::NoMovesLeft);
    EXPECT_TRUE(limited.LegalMoves().empty());

    BoardState unlimited = MakeBoard({{{1}, 3}, {{}, 3}, {{2}, 3}}, 0);
    ASSERT_TRUE(unlimited.ApplyMove(0, 1).Applied());
    ASSERT_TRUE(unlimited.ApplyMove(1, 0).Applied());
    EXPECT_EQ(unlimited.counters.movesScore, -2);
    EXPECT_TRUE(unlimited.AcceptsMoves());
    EXPECT_FALSE(unlimited.IsOutOfMoves());
}

TEST(BoardStateMatchTest, ARunOfFourInTheReceiverClearsWhole) {
    BoardState board = MakeBoard({{{1, 2, 2}, 5}, {{0, 2, 2}, 4}, {{1, 0, 0}, 4}, {{1}, 4}}, 20);
    MoveOutcome out = board.ApplyMove(1, 0);
    ASSERT_EQ(out.clearedGroups.size(), 1u);
    // The fields are box, highest position, length, colour and cascade pass. The two arriving 2s
    // join the two already there at positions 4 to 1, and the whole run of four goes, not just
    // three of it.
    EXPECT_EQ(out.clearedGroups[0], (ClearedGroup{0, 4, 4, 2, 0}));
    EXPECT_EQ(Colors(board, 0), (std::vector<int>{1}));
    EXPECT_EQ(board.counters.blockScore, board.counters.blockGoalScore - 4);
    EXPECT_EQ(board.ColorCount(2), 0);
    EXPECT_EQ(out.ClearedBlocks(), 4);
}

TEST(BoardStateMatchTest, RunsThatCloseUpAfterAClearCascadeInTheSameResolution) {
    BoardState board = MakeBoard({{{2, 1, 1, 1, 2, 2}, 6}, {{}, 3}});
    // The first pass clears the 1s at positions 3 to 1. The 2s around them close up to [2, 2, 2],
    // which the second pass clears from position 2 and reports with cascade 1.
    ResolutionOutcome out = board.ResolveMatches(0);
    ASSERT_EQ(out.clearedGroups.size(), 2u);
    EXPECT_EQ(out.clearedGroups[0], (ClearedGroup{0, 3, 3, 1, 0}));
    EXPECT_EQ(out.clearedGroups[1], (ClearedGroup{0, 2, 3, 2, 1}));
    EXPECT_TRUE(board.boxes[0].IsEmpty());
    EXPECT_EQ(board.counters.blockScore, 0);
}

TEST(BoardStateMatchTest, OnlyTheReceivingBoxIsResolved) {
    // The source keeps its pre-formed run of three; nothing lands on it.
    BoardState board = MakeBoard({{{3, 3, 3, 1}, 4}, {{}, 4}, {{2}, 4}});
    MoveOutcome out = board.ApplyMove(0, 1);
    EXPECT_TRUE(out.clearedGroups.empty());
    EXPECT_EQ(Colors(board, 0), (std::vector<int>{3, 3, 3}));
}

TEST(BoardStateRevealTest, HiddenBlocksShowWhenTheyReachTheTopOfTheSource) {
    BoardState board = MakeBoard({{{0, Hidden(1), Hidden(1), 1, 2}, 5}, {{}, 4}, {{3}, 4}});
    ASSERT_EQ(board.counters.invisibleScore, 2);
    MoveOutcome out = board.ApplyMove(0, 1);
    EXPECT_EQ(board.counters.invisibleScore, 0);
    // Once the 2 has left, the top run is the three 1s at positions 3 to 1. Covered blocks count
    // towards the run, so both are revealed, the higher one first. The run itself stays, because
    // the source box is not resolved.
    ASSERT_EQ(out.revealed.size(), 2u);
    EXPECT_EQ(out.revealed[0], (RevealedBlock{0, 2, RevealCause::SourceTopRun}));
    EXPECT_EQ(out.revealed[1], (RevealedBlock{0, 1, RevealCause::SourceTopRun}));
}

TEST(BoardStateRevealTest, HiddenBlocksBelowTheTopRunStayHidden) {
    BoardState board = MakeBoard({{{Hidden(1), 0, 2}, 5}, {{}, 4}, {{3}, 4}});
    // After the 2 leaves, the 0 alone forms the top run, so the covered 1 beneath it is out of
    // reach.
    board.ApplyMove(0, 1);
    EXPECT_TRUE(board.boxes[0].IsHidden(0));
    EXPECT_EQ(board.counters.invisibleScore, 1);
}

TEST(BoardStateRevealTest, ACoveredBlockCarriedAcrossShowsOnTheReceiversTopAfterResolution) {
    // A level can start with a covered block on top; it travels covered and shows on arrival.
    BoardState board = MakeBoard({{{0, Hidden(2)}, 4}, {{}, 4}, {{3}, 4}});
    MoveOutcome out = board.ApplyMove(0, 1);
    ASSERT_EQ(out.revealed.size(), 1u);
    EXPECT_EQ(out.revealed[0], (RevealedBlock{1, 0, RevealCause::ReceiverTopRun}));
    EXPECT_EQ(board.counters.invisibleScore, 0);
}

TEST(BoardStateRevealTest, AClearedHiddenBlockCountsAsRevealed) {
    // A covered 4 under a 4: two more 4s land and all four clear.
    BoardState board = MakeBoard({{{Hidden(4), 4}, 4}, {{4, 4}, 4}, {{}, 4}});
    MoveOutcome out = board.ApplyMove(1, 0);
    ASSERT_EQ(out.clearedGroups.size(), 1u);
    ASSERT_EQ(out.revealed.size(), 1u);
    // The covered block goes away with its group without ever reaching a reveal of its own. It
    // still has to be reported and counted, or invisibleScore would stay at 1 with no covered
    // block left.
    EXPECT_EQ(out.revealed[0], (RevealedBlock{0, 0, RevealCause::ClearedGroup}));
    EXPECT_EQ(board.counters.invisibleScore, 0);
}

TEST(BoardStateLockTest, ObjectivesCountDownByWholeGroupsAndNeverBelowZero) {
    struct Case {
        std::vector<TotalObjective> objectives;
        std::vector<testing::Cell> cleared;  // the run that lands and clears in box 1
        std::vector<TotalObjective> after;
        bool locked;
    };
    const std::vector<Case> cases = {
        {{{1, 3}, {2, 3}}, {1, 1, 1, 1}, {{1, 0}, {2, 3}}, true},   // red to 0, not -1
        {{{1, 3}, {1, 6}}, {1, 1, 1}, {{1, 0}, {1, 3}}, true},      // same colour twice
        {{{2, 3}}, {1, 1, 1}, {{2, 3}}, true},                       // a colour not needed
        {{{1, 3}}, {1, 1, 1}, {{1, 0}}, false},                      // done: opens at once
    };
    for (const Case& c : cases) {
        // One block waits in box 1 and the rest of the run comes from box 2, so the single move
        // completes it. For {1, 1, 1, 1} three blocks land on one and a group of four clears.
        std::vector<testing::Cell> source(c.cleared.begin() + 1, c.cleared.end());
        BoardState board = MakeBoard({{{9, 9}, 4, c.objectives}, {{c.cleared.front()}, 5}, {source, 5}});
        MoveOutcome out = board.ApplyMove(2, 1);
        ASSERT_EQ(out.ClearedBlocks(), static_cast<int>(c.cleared.size()));
        // Each objective of the cleared colour drops by the full group size: 3 minus 4 stops at 0,
        // and {1, 3} with {1, 6} become 0 and 3 after a group of three. The lock opens when no
        // objective is left above 0.
        EXPECT_EQ(board.boxes[0].lockedObjectives, c.after);
        EXPECT_EQ(board.boxes[0].isLocked, c.locked);
        EXPECT_EQ(board.counters.lockScore, c.locked ? 1 : 0);
    }
}

TEST(BoardStateLockTest, ABoxWhoseColoursClearInOneResolutionOpensOnce) {
    // Box 1 resolves [1,1,1,2,2,2] after a 2 lands: both groups count for the lock of box 0.
    BoardState board = MakeBoard({{{9, 9, 9}, 4, {{1, 3}, {2, 3}}}, {{1, 1, 1, 2, 2}, 6}, {{2}, 3}, {{5, 5, 5}, 3, {{1, 3}}}});
    MoveOutcome out = board.ApplyMove(2, 1);
    ASSERT_EQ(out.clearedGroups.size(), 2u);
    // Box 0 needs both colours and box 3 only the 1s, yet each is listed once, in board order.
    EXPECT_EQ(out.openedBoxes, (std::vector<int>{0, 3}));
    EXPECT_EQ(board.counters.lockScore, 0);
    EXPECT_FALSE(board.boxes[0].isLocked);

    // Later clears of the same colours leave the opened box and the lock goal alone.
    BoardState again = board;
    // Box 0 is open by now and its three 9s form a group, but with no locks left there is nothing
    // to open and lockScore stays at 0.
    ResolutionOutcome more = again.ResolveMatches(0);
    EXPECT_EQ(more.openedBoxes, std::vector<int>{});
    EXPECT_EQ(again.counters.lockScore, 0);
}

TEST(BoardStateLockTest, AnOpenedBoxCanBePlayed) {
    BoardState board = MakeBoard({{{2}, 3, {{1, 3}}}, {{1, 1}, 3}, {{1}, 3}, {{2, 2}, 3}});
    EXPECT_EQ(board.CheckMove(0, 3), MoveCheck::SourceLocked);
    EXPECT_EQ(board.CheckMove(3, 0), MoveCheck::TargetLocked);
    // The third 1 completes a group in box 1, which meets the objective of box 0 and opens it. Its
    // 2 can then join the pair in box 3 and clear the last blocks, which wins.
    board.ApplyMove(2, 1);
    EXPECT_EQ(board.CheckMove(0, 3), MoveCheck::Allowed);
    MoveOutcome last = board.ApplyMove(0, 3);
    EXPECT_TRUE(last.won);
}

TEST(BoardStateDecisionTest, TheWinIsDeclaredOnceWhenTheBlockGoalIsReached) {
    // A stray hidden mark keeps the hidden goal open: only the block goal decides.
    BoardState board = MakeBoard({{{1, 1}, 3}, {{1}, 3}}, 5);
    board.counters.invisibleGoalScore = board.counters.invisibleScore = 1;
    MoveOutcome out = board.ApplyMove(1, 0);
    EXPECT_TRUE(out.won);
    EXPECT_FALSE(out.outOfMoves);
    EXPECT_TRUE(board.winDeclared);
    // ApplyMove has already declared the win and set winDeclared, so asking again gives false.
    EXPECT_FALSE(board.TryDeclareWin());
    EXPECT_FALSE(board.ResolveMatches(0).stuck);
}

TEST(BoardStateDecisionTest, OutOfMovesOnlyWithoutTheWin) {
    BoardState losing = MakeBoard({{{1, 1}, 3}, {{2}, 3}, {{}, 3}, {{1}, 3}, {{2, 2}, 3}}, 1);
    // The 2 moves to the empty box and clears nothing, so the only move is spent with blocks left.
    // In the second board the last move also clears the last group, and the win takes precedence
    // over the empty move counter.
    MoveOutcome lost = losing.ApplyMove(1, 2);
    EXPECT_TRUE(lost.outOfMoves);
    EXPECT_FALSE(lost.won);

    BoardState winning = MakeBoard({{{1, 1}, 3}, {{1}, 3}}, 1);
    MoveOutcome won = winning.ApplyMove(1, 0);
    EXPECT_TRUE(won.won);
    EXPECT_FALSE(won.outOfMoves);
}

TEST(BoardStateDecisionTest, TheStuckTestLooksForAnEmptyBoxOrASharedTopColour) {
    struct Case {
        const char* name;
        BoardState board;
        bool available;
    };
    // This test is looser than the move rules. An empty box counts even when locked, and two equal
    // tops count even when both boxes are full, so a positive answer does not promise a legal
    // move. The top of a locked box with blocks does not count.
    const std::vector<Case> cases = {
        {"empty locked box", MakeBoard({{{1}, 2}, {{2}, 2}, {{}, 2, {{3, 3}}}}), true},
        {"two full boxes, same top", MakeBoard({{{1, 2}, 2}, {{3, 2}, 2}}), true},
        {"same top but one locked", MakeBoard({{{1, 2}, 3}, {{3, 2}, 3, {{1, 3}}}}), false},
        {"all tops differ", MakeBoard({{{1, 2}, 3}, {{2, 3}, 3}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.board.IsMatchAvailable(), c.available) << c.name;

    BoardState stuck = MakeBoard({{{1, 2}, 3}, {{3, 3, 4}, 3}, {{0, 2}, 3}});
    // The move gives [1, 2, 2] and [0] beside [3, 3, 4]: no group of three, no empty box and no
    // shared top.
    MoveOutcome out = stuck.ApplyMove(2, 0);
    ASSERT_TRUE(out.Applied());
    EXPECT_TRUE(out.stuck) << "every box holds blocks and the tops 2, 4, 0 differ";
}

TEST(BoardStateCountTest, ColourCountsClampAtZeroAndIgnoreUnlistedColours) {
    BoardState board = MakeBoard({{{5, 5, 5}, 3}});
    board.UpdateColorIndexWithCount(5, -4);
    EXPECT_EQ(board.ColorCount(5), 0);
    board.UpdateColorIndexWithCount(7, 3);
    // An unlisted colour has no count at all, which differs from the 0 of a colour used up.
    // Updating it does not add it to the list.
    EXPECT_EQ(board.ColorCount(7), std::nullopt);
}

TEST(BoardStateIdentityTest, TheSameMovesGiveEqualBoardsAndHashes) {
    const BoardState start = MakeBoard({{{0, 1, 2}, 4}, {{2, 0, 1}, 4}, {{1, 2, 0}, 4}, {{}, 4}}, 30);
    auto play = [&](std::vector<std::pair<int, int>> moves) {
        // Each run plays on its own copy, so start keeps its hash for the last comparison.
        BoardState board = start;
        for (auto [s, t] : moves) board.ApplyMove(s, t);
        return board;
    };
    BoardState a = play({{0, 3}, {1, 0}, {2, 1}});
    BoardState b = play({{0, 3}, {1, 0}, {2, 1}});
    BoardState c = play({{1, 3}, {0, 1}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_NE(a.Hash(), c.Hash());
    EXPECT_NE(start.Hash(), a.Hash());
}

TEST(BoardStateStepTest, TheStepsOfATransferAddUpToApplyMove) {
    const BoardState start = MakeBoard({{{Hidden(0), 1, 2, 2}, 5}, {{0, 2}, 5}, {{1, 1, 2}, 4}, {{0, 0}, 4}}, 10);
    BoardState whole = start;
    MoveOutcome all = whole.ApplyMove(0, 1);

    BoardState stepped = start;
    // The steps are taken in the order that gives the same board as ApplyMove: transfer, reveal on
    // the source, clearing passes on the receiver, finish, then the win.
    MoveOutcome move = stepped.BeginTransfer(0, 1);
    stepped.RevealTopRun(0, RevealCause::SourceTopRun);
    ResolutionOutcome resolution;
    // The condition does the work and the body stays empty. Pass 0 clears the three 2s in box 1,
    // pass 1 finds nothing and ends the loop.
    for (int cascade = 0; !stepped.ResolveMatchesOnce(1, cascade, resolution).empty(); ++cascade) {
    }
    stepped.FinishResolution(1, resolution);
    EXPECT_EQ(stepped.TryDeclareWin(), all.won);
    EXPECT_EQ(move.movedCount, all.movedCount);
    EXPECT_EQ(resolution.clearedGroups, all.clearedGroups);
    EXPECT_EQ(stepped, whole);
}

}  // namespace
}  // namespace KelvadoPuzzle
