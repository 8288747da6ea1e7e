#pragma once
// The whole board of a running level as one value: the boxes, the goal counters, the blocks
// left per colour and whether the win was declared. It applies the move and match rules
// deterministically and without any engine, so the board components (which animate each step)
// and the command-line tools (which search over copies) share one set of rules.
//
// A transfer in steps, as the animated board runs it:
//   BeginTransfer(s, t)      data moves at once, one move is counted
//   RevealTopRun(s)          after the blocks have flown: hidden blocks now on top of s show
//   ResolveMatchesOnce(t)    one pass of clears on t; repeat after the blocks slid together
//   FinishResolution(t)      no more runs: t's top run shows, the stuck-board test
//   TryDeclareWin()          once the block goal is reached; true only the first time
// ApplyMove does all of it at once.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "src/puzzle/rules/BoxState.h"
#include "src/puzzle/rules/GoalCounters.h"
#include "src/puzzle/rules/MoveOutcome.h"
#include "src/puzzle/rules/TotalObjective.h"

namespace KelvadoPuzzle {

struct BoardState {
    std::vector<BoxState> boxes;  // boxes[i].index == i
    GoalCounters counters;
    // Blocks left per colour, ascending by colour; only the colours the level lists.
    std::vector<TotalObjective> colorIndexWithCount;
    bool winDeclared = false;

    // --- reading ---
    bool IsValidBox(int box) const { return box >= 0 && box < static_cast<int>(boxes.size()); }
    // Taps are handled unless the level has a move limit and no move is left.
    bool AcceptsMoves() const { return !counters.HasMoveLimit() || counters.movesScore != 0; }
    // A box can be picked as the source of a transfer: it holds blocks and is not locked.
    bool CanSelect(int box) const;
    MoveCheck CheckMove(int source, int target) const;
    // Blocks a transfer would move: as much of the source's top run as fits into the target.
    int TransferCount(int source, int target) const;
    // Every allowed (source, target) pair, sources and then targets in box order.
    std::vector<std::pair<int, int>> LegalMoves() const;
    // Is a useful move left? True when some box holds no block at all (locked or not), or two
    // unlocked boxes with blocks share a top colour (free room is not looked at).
    bool IsMatchAvailable() const;
    // The block goal decides the win: it exists and no block is left to clear.
    bool IsScoreReached() const { return counters.blockGoalScore > 0 && counters.blockScore == 0; }
    bool IsOutOfMoves() const { return counters.HasMoveLimit() && counters.movesScore <= 0 && !IsScoreReached(); }
    std::optional<int> ColorCount(int colorIndex) const;

    // --- one transfer, all at once ---
    MoveOutcome ApplyMove(int source, int target);

    // --- the steps of a transfer ---
    // Moves the data and counts the move; fills the move fields of the outcome. Nothing changes
    // unless the check is Allowed.
    MoveOutcome BeginTransfer(int source, int target);
    // Reveals every hidden block of the box's top run; returns how many.
    int RevealTopRun(int box, RevealCause cause, std::vector<RevealedBlock>* revealed = nullptr);
    // Clears every run of three or more in the box once: blocks inside a cleared group count as
    // revealed, the block score and the colour's count drop by the group's length, and the lock
    // objectives of every locked box count down. Returns the groups (empty: nothing to clear).
    std::vector<ClearedGroup> ResolveMatchesOnce(int box, int cascade, ResolutionOutcome& outcome);
    // Ends a resolution that found nothing more to clear: reveals the box's top run and runs the
    // stuck-board test.
    void FinishResolution(int box, ResolutionOutcome& outcome);
    // The whole resolution of a box with its cascades (after a transfer or a shuffle).
    ResolutionOutcome ResolveMatches(int box);
    // True once per level: the first time it is called with the block goal reached.
    bool TryDeclareWin();

    // --- counters ---
    // Adds `delta` to the colour's count, clamped at 0; a colour the level does not list is ignored.
    void UpdateColorIndexWithCount(int colorIndex, int delta);

    // --- identity, for searches ---
    std::size_t Hash() const;
    bool operator==(const BoardState&) const = default;

private:
    void CountDownLocks(int colorIndex, int matchCount, ResolutionOutcome& outcome);
};

}  // namespace KelvadoPuzzle
