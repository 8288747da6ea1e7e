/*
 * Runs the move and match rules on the board's plain data. CheckMove decides whether a transfer is
 * allowed, BeginTransfer shifts the blocks, and ResolveMatchesOnce clears runs while lowering the
 * block, colour and lock counts. ApplyMove chains the steps in one call; a caller that takes them
 * singly must keep the same order, since later steps read the top runs and counters left by
 * earlier ones. Hash condenses the state for searches.
 */
#include "src/puzzle/rules/BoardState.h"

#include <algorithm>
#include <cstdint>

#include "src/puzzle/rules/BlockColorRules.h"

namespace KelvadoPuzzle {
namespace {

// True for an empty list too, but CountDownLocks skips boxes without objectives, so clears do not
// open a locked box that has none.
bool AllObjectivesCleared(const std::vector<TotalObjective>& objectives) {
    return std::all_of(objectives.begin(), objectives.end(), [](const TotalObjective& o) { return o.count <= 0; });
}

bool NeedsColor(const BoxState& box, int colorIndex) {
    return std::any_of(box.lockedObjectives.begin(), box.lockedObjectives.end(),
                       [&](const TotalObjective& o) { return o.objective == colorIndex && o.count > 0; });
}

template <class R>
void Append(std::vector<R>& to, const std::vector<R>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// FNV-1a over the bytes of 64-bit words: the same value on every run and platform.
class Hasher {
public:
    // Shifting takes the low byte first whatever the machine's byte order, and the unsigned
    // product wraps by definition.
    void Add(std::int64_t value) {
        auto word = static_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            _hash ^= (word >> (8 * i)) & 0xffu;
            _hash *= 1099511628211ull;
        }
    }
    std::uint64_t Value() const { return _hash; }

private:
    std::uint64_t _hash = 14695981039346656037ull;
};

}  // namespace

bool BoardState::CanSelect(int box) const {
    return IsValidBox(box) && !boxes[box].IsEmpty() && !boxes[box].isLocked;
}

// Indices are checked before the boxes are read, and an empty source is refused before its top
// colour is compared. An empty target with room takes any colour; a full one reports TargetFull
// even when the colours differ too.
MoveCheck BoardState::CheckMove(int source, int target) const {
    if (!IsValidBox(source) || !IsValidBox(target)) return MoveCheck::InvalidBox;
    if (!AcceptsMoves()) return MoveCheck::NoMovesLeft;
    if (source == target) return MoveCheck::SameBox;
    const BoxState& s = boxes[source];
    const BoxState& t = boxes[target];
    if (s.IsEmpty()) return MoveCheck::SourceEmpty;
    if (s.isLocked) return MoveCheck::SourceLocked;
    if (t.isLocked) return MoveCheck::TargetLocked;
    if (t.IsFull()) return MoveCheck::TargetFull;
    if (!t.IsEmpty() && t.topColorIndex != s.topColorIndex) return MoveCheck::ColorMismatch;
    return MoveCheck::Allowed;
}

// Looks at neither locks nor colours, so the number is meaningful only for a pair that CheckMove
// allows. A top run of 3 and 2 free cells give 2.
int BoardState::TransferCount(int source, int target) const {
    if (!IsValidBox(source) || !IsValidBox(target)) return 0;
    return std::min(boxes[source].numberOfTopColorLayers, boxes[target].FreeCells());
}

std::vector<std::pair<int, int>> BoardState::LegalMoves() const {
    std::vector<std::pair<int, int>> moves;
    int n = static_cast<int>(boxes.size());
    for (int s = 0; s < n; ++s) {
        if (!CanSelect(s)) continue;
        for (int t = 0; t < n; ++t) {
            if (CheckMove(s, t) == MoveCheck::Allowed) moves.emplace_back(s, t);
        }
    }
    return moves;
}

bool BoardState::IsMatchAvailable() const {
    for (const auto& box : boxes) {
        if (box.IsEmpty()) return true;
    }
    // No box is empty from here on, so with up-to-date top runs two equal top colours belong to
    // real blocks and not to kNoColor.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].isLocked) continue;
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (!boxes[j].isLocked && boxes[j].topColorIndex == boxes[i].topColorIndex) return true;
        }
    }
    return false;
}

std::optional<int> BoardState::ColorCount(int colorIndex) const {
    for (const auto& entry : colorIndexWithCount) {
        if (entry.objective == colorIndex) return entry.count;
    }
    return std::nullopt;
}

MoveOutcome BoardState::ApplyMove(int source, int target) {
    MoveOutcome outcome = BeginTransfer(source, target);
    if (!outcome.Applied()) return outcome;
    RevealTopRun(source, RevealCause::SourceTopRun, &outcome.revealed);
    ResolutionOutcome resolution = ResolveMatches(target);
    outcome.clearedGroups = std::move(resolution.clearedGroups);
    Append(outcome.revealed, resolution.revealed);
    outcome.openedBoxes = std::move(resolution.openedBoxes);
    outcome.stuck = resolution.stuck;
    // IsOutOfMoves tests the block goal itself, so a win on the last move is not also reported as
    // out of moves.
    outcome.won = TryDeclareWin();
    outcome.outOfMoves = IsOutOfMoves();
    return outcome;
}

MoveOutcome BoardState::BeginTransfer(int source, int target) {
    MoveOutcome outcome;
    outcome.source = source;
    outcome.target = target;
    outcome.check = CheckMove(source, target);
    if (!outcome.Applied()) return outcome;
    BoxState& s = boxes[source];
    BoxState& t = boxes[target];
    // These figures must be taken before UpdateColorValues, which recomputes both top runs. A run
    // of 3 going into 2 free cells records movedCount 2 and remainingRun 1.
    outcome.movedCount = TransferCount(source, target);
    outcome.colorIndex = s.topColorIndex;
    outcome.remainingRun = s.numberOfTopColorLayers - outcome.movedCount;
    outcome.targetCountBefore = t.NumberOfTotalBlocks();
    UpdateColorValues(t, s, outcome.movedCount);
    counters.movesScore -= 1;
    return outcome;
}

// Walks down from the top: with 5 blocks and a top run of 2 it looks at positions 4 and 3. Blocks
// already uncovered are passed over, so invisibleScore drops once per cover.
int BoardState::RevealTopRun(int box, RevealCause cause, std::vector<RevealedBlock>* revealed) {
    if (!IsValidBox(box)) return 0;
    BoxState& b = boxes[box];
    int n = b.NumberOfTotalBlocks();
    int count = 0;
    for (int p = n - 1; p >= n - b.numberOfTopColorLayers && p >= 0; --p) {
        if (b.blockColorsIndex[p] != b.topColorIndex || !b.Reveal(p)) continue;
        ++count;
        counters.invisibleScore -= 1;
        if (revealed) revealed->push_back({box, p, cause});
    }
    return count;
}

std::vector<ClearedGroup> BoardState::ResolveMatchesOnce(int box, int cascade, ResolutionOutcome& outcome) {
    std::vector<ClearedGroup> cleared;
    if (!IsValidBox(box)) return cleared;
    BoxState& b = boxes[box];
    std::vector<MatchGroup> groups = FindAllMatchThreeGroups(b);
    if (groups.empty()) return cleared;

    // Colours and covers are read before anything is removed; groups go highest first.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const MatchGroup& x, const MatchGroup& y) { return x.startIndex > y.startIndex; });
    for (const auto& group : groups) {
        cleared.push_back({box, group.startIndex, group.count, b.blockColorsIndex[group.startIndex], cascade});
        for (int p = group.startIndex; p > group.startIndex - group.count; --p) {
            if (!b.Reveal(p)) continue;
            counters.invisibleScore -= 1;
            outcome.revealed.push_back({box, p, RevealCause::ClearedGroup});
        }
    }
    UpdateColorValuesOfMatchBlocks(b, groups);
    // Uses the recorded groups because the box no longer holds their colours.
    for (const auto& group : cleared) {
        counters.blockScore -= group.count;
        UpdateColorIndexWithCount(group.colorIndex, -group.count);
        CountDownLocks(group.colorIndex, group.count, outcome);
    }
    Append(outcome.clearedGroups, cleared);
    return cleared;
}

void BoardState::FinishResolution(int box, ResolutionOutcome& outcome) {
    RevealTopRun(box, RevealCause::ReceiverTopRun, &outcome.revealed);
    // Tested last because a clear can empty a box or open a lock, and either may make a useful
    // move available.
    outcome.stuck = !IsMatchAvailable();
}

ResolutionOutcome BoardState::ResolveMatches(int box) {
    ResolutionOutcome outcome;
    // A pass that clears anything removes at least three blocks, so the loop ends. [1, 2, 2, 2, 1,
    // 1] loses its 2s at cascade 0, closes up to [1, 1, 1] and loses those at cascade 1.
    for (int cascade = 0; !ResolveMatchesOnce(box, cascade, outcome).empty(); ++cascade) {
    }
    FinishResolution(box, outcome);
    return outcome;
}

// A level whose block goal is 0 does not win here. The flag is part of the state, so a copied
// board remembers that its win was declared.
bool BoardState::TryDeclareWin() {
    if (winDeclared || !IsScoreReached()) return false;
    winDeclared = true;
    return true;
}

void BoardState::UpdateColorIndexWithCount(int colorIndex, int delta) {
    for (auto& entry : colorIndexWithCount) {
        if (entry.objective != colorIndex) continue;
        entry.count = std::max(0, entry.count + delta);
        return;
    }
}

// Each locked box opens once: the moment its last objective is met it is unlocked, and an
// unlocked box is never counted down again (so one resolution clearing two of its colours, or
// two quick clears, cannot open it twice).
void BoardState::CountDownLocks(int colorIndex, int matchCount, ResolutionOutcome& outcome) {
    for (auto& box : boxes) {
        if (!box.isLocked || box.lockedObjectives.empty() || !NeedsColor(box, colorIndex)) continue;
        for (auto& objective : box.lockedObjectives) {
            if (objective.objective != colorIndex || objective.count <= 0) continue;
            // Surplus is dropped: an objective of 3 met by a run of 4 ends at 0. The box opens
            // only if its other objectives are at 0 as well.
            objective.count = std::max(0, objective.count - matchCount);
            if (objective.count == 0 && box.isLocked && AllObjectivesCleared(box.lockedObjectives)) {
                box.isLocked = false;
                counters.lockScore -= 1;
                outcome.openedBoxes.push_back(box.index);
            }
        }
    }
}

// The box index and top-run fields are left out because they follow from the box's place and its
// colours; boards that compare equal still hash equal.
std::size_t BoardState::Hash() const {
    Hasher h;
    h.Add(static_cast<std::int64_t>(boxes.size()));
    for (const auto& box : boxes) {
        h.Add(box.blockLimit);
        h.Add(box.isLocked ? 1 : 0);
        h.Add(static_cast<std::int64_t>(box.blockColorsIndex.size()));
        for (std::size_t i = 0; i < box.blockColorsIndex.size(); ++i) {
            // Packs colour and cover into one word: colour 3 gives 6 when uncovered and 7 when
            // hidden.
            h.Add(static_cast<std::int64_t>(box.blockColorsIndex[i]) * 2 + (box.IsHidden(static_cast<int>(i)) ? 1 : 0));
        }
        h.Add(static_cast<std::int64_t>(box.lockedObjectives.size()));
        for (const auto& objective : box.lockedObjectives) {
            h.Add(objective.objective);
            h.Add(objective.count);
        }
    }
    const GoalCounters& c = counters;
    for (int value : {c.blockScore, c.blockGoalScore, c.lockScore, c.lockGoalScore, c.invisibleScore,
                      c.invisibleGoalScore, c.movesScore, c.movesGoalScore}) {
        h.Add(value);
    }
    for (const auto& entry : colorIndexWithCount) {
        h.Add(entry.objective);
        h.Add(entry.count);
    }
    h.Add(winDeclared ? 1 : 0);
    return static_cast<std::size_t>(h.Value());
}

}  // namespace KelvadoPuzzle
