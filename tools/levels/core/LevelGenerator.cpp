/*
 * Builds random boards from a set of parameters, keeps those the solver can win, and gives each a
 * difficulty, a number and a move budget. GenerateLevels drives the work: CheckParams once, then
 * for each level MakeCandidate, a duplicate test, RateLevel and FinishLevel until a draw is
 * accepted or the attempts run out. The helpers share one SeededRandom by reference, so adding,
 * removing or reordering a draw changes the levels a seed produces. An empty optional means "drop
 * this draw", while bad parameters and exhausted attempts are reported as text in the result.
 */
#include "tools/levels/core/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "src/puzzle/data/LevelGoals.h"
#include "tools/levels/core/LevelLayout.h"
#include "tools/levels/core/LevelSignature.h"

namespace KelvadoLevels {
namespace {

using KelvadoPuzzle::AllItems;
using KelvadoPuzzle::GameItem;
using KelvadoPuzzle::Slot;
using KelvadoPuzzle::TotalObjective;

// Only neighbours count: {1,2,2,2} has a run, {2,2,1,2} has none. Fewer than three blocks never
// do.
bool HasRunOfThree(const std::vector<int>& colors) {
    for (std::size_t i = 2; i < colors.size(); ++i) {
        if (colors[i] == colors[i - 1] && colors[i] == colors[i - 2]) return true;
    }
    return false;
}

// Splits `total` blocks over `boxes` boxes of `capacity`, each getting at least one.
std::optional<std::vector<int>> FillCounts(int total, int boxes, int capacity, SeededRandom& random) {
    // These bounds also protect the loop below: while blocks are left over, at least one box has
    // room, so `open` is never empty when an index is drawn from it.
    if (boxes <= 0 || total < boxes || total > boxes * capacity) return std::nullopt;
    std::vector<int> counts(static_cast<std::size_t>(boxes), 1);
    for (int left = total - boxes; left > 0; --left) {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (counts[i] < capacity) open.push_back(i);
        }
        counts[open[static_cast<std::size_t>(random.Between(0, static_cast<int>(open.size()) - 1))]] += 1;
    }
    return counts;
}

// Cell 0 is the bottom and the last colour is the top block; the cells above it hold -1. A hidden
// block carries its colour first and the mark second. `hidden` must be as long as `colors`; both
// may be empty, which gives an empty box.
Slot MakeSlot(int index, int capacity, const std::vector<int>& colors, const std::vector<bool>& hidden) {
    Slot slot;
    slot.index = index;
    slot.size = capacity;
    for (int cell = 0; cell < capacity; ++cell) {
        GameItem item;
        if (cell < static_cast<int>(colors.size())) {
            item.items.push_back(colors[static_cast<std::size_t>(cell)]);
            if (hidden[static_cast<std::size_t>(cell)]) item.items.push_back(KelvadoPuzzle::kHiddenBlockMark);
        } else {
            item.items.push_back(-1);
        }
        slot.gameItems.push_back(item);
    }
    return slot;
}

// Ten points per move plus ten for each doubling of the effort: 12 moves and 255 boards give 120 +
// 10 * log2(256) = 200. Adding one keeps the logarithm defined, and at zero, when the effort is 0.
int Difficulty(int length, std::size_t effort) {
    return static_cast<int>(std::lround(10.0 * length + 10.0 * std::log2(1.0 + static_cast<double>(effort))));
}

}  // namespace

std::string CheckParams(const LevelParams& p) {
    if (p.boxes < 2 || p.boxes > 10) return "boxes must be 2..10";
    if (p.capacity < 3 || p.capacity > 6) return "capacity must be 3..6";
    if (p.colors < 1 || p.colors > p.paletteSize) return "colours must be 1.." + std::to_string(p.paletteSize);
    if (p.blocksPerColor < 3 || p.blocksPerColor % 3 != 0) return "blocks per colour must be a multiple of three";
    if (p.emptyBoxes < 0 || p.locks < 0 || p.hidden < 0) return "counts must not be negative";
    if (p.lockObjectives < 1 || p.lockObjectives > 3) return "lock objectives must be 1..3";
    int filled = p.boxes - p.emptyBoxes;
    if (filled < 1) return "at least one box must hold blocks";
    // Empty boxes are never locked, so this leaves at least one box with blocks open at the start.
    if (p.locks > filled - 1) return "too many locked boxes for the boxes that hold blocks";
    if (p.Blocks() < filled) return "fewer blocks than boxes to fill";
    // Exactly full boxes are accepted only when an empty box provides the room to move.
    if (p.Blocks() > filled * p.capacity - 1 && p.emptyBoxes == 0) return "no free cell to move into";
    if (p.Blocks() > filled * p.capacity) return "the blocks do not fit into the boxes that hold blocks";
    // This is an upper limit, not a guarantee. MakeCandidate keeps the whole top run uncovered,
    // not just the top block, so a draw can still offer too few cells. With 9 blocks in 4 boxes at
    // most 5 can be hidden.
    if (p.hidden > p.Blocks() - filled) return "too many hidden blocks (a box's top block is never hidden)";
    return {};
}

std::optional<AllItems> MakeCandidate(const LevelParams& p, SeededRandom& random) {
    int filled = p.boxes - p.emptyBoxes;
    std::vector<int> palette(static_cast<std::size_t>(p.paletteSize));
    for (int i = 0; i < p.paletteSize; ++i) palette[static_cast<std::size_t>(i)] = i;
    // Shuffling and cutting picks a random set of colours. Sorting afterwards puts them in
    // ascending order, which is also the order of the level's objectives below.
    random.Shuffle(palette);
    palette.resize(static_cast<std::size_t>(p.colors));
    std::sort(palette.begin(), palette.end());

    std::vector<int> pool;
    for (int color : palette) pool.insert(pool.end(), static_cast<std::size_t>(p.blocksPerColor), color);
    random.Shuffle(pool);
    auto counts = FillCounts(p.Blocks(), filled, p.capacity, random);
    if (!counts) return std::nullopt;

    std::vector<std::vector<int>> contents;
    std::size_t next = 0;
    for (int count : *counts) {
        // Each box takes the next stretch of the shuffled pool. The counts add up to Blocks(), so
        // the pool is used up exactly.
        std::vector<int> colors(pool.begin() + static_cast<long>(next), pool.begin() + static_cast<long>(next + count));
        next += static_cast<std::size_t>(count);
        if (HasRunOfThree(colors)) return std::nullopt;
        contents.push_back(std::move(colors));
    }
    std::vector<std::vector<bool>> hidden;
    std::vector<std::pair<int, int>> coverable;  // (box, cell) below the top run
    for (std::size_t b = 0; b < contents.size(); ++b) {
        hidden.emplace_back(contents[b].size(), false);
        int n = static_cast<int>(contents[b].size());
        // Ends as the index of the lowest block in the top run. For {1,2,3,3} it moves from 3 to
        // 2, so only cells 0 and 1 may be covered.
        int top = n - 1;
        while (top > 0 && contents[b][static_cast<std::size_t>(top - 1)] == contents[b].back()) --top;
        for (int cell = 0; cell < top; ++cell) coverable.emplace_back(static_cast<int>(b), cell);
    }
    if (static_cast<int>(coverable.size()) < p.hidden) return std::nullopt;
    random.Shuffle(coverable);
    // The shuffled list holds each cell once, so taking its first entries covers exactly
    // `p.hidden` different blocks.
    for (int i = 0; i < p.hidden; ++i) {
        hidden[static_cast<std::size_t>(coverable[static_cast<std::size_t>(i)].first)]
              [static_cast<std::size_t>(coverable[static_cast<std::size_t>(i)].second)] = true;
    }

    // Locked boxes need colours cleared elsewhere: prefer colours they do not hold themselves.
    std::vector<std::vector<TotalObjective>> objectives(contents.size());
    // Only boxes with blocks are listed, and the first `p.locks` after the shuffle are locked, so
    // no box is picked twice. The limit in CheckParams keeps the index inside the list.
    std::vector<int> lockable(contents.size());
    for (std::size_t i = 0; i < lockable.size(); ++i) lockable[i] = static_cast<int>(i);
    random.Shuffle(lockable);
    for (int l = 0; l < p.locks; ++l) {
        auto box = static_cast<std::size_t>(lockable[static_cast<std::size_t>(l)]);
        std::vector<int> wanted;
        for (int color : palette) {
            if (std::find(contents[box].begin(), contents[box].end(), color) == contents[box].end()) wanted.push_back(color);
        }
        random.Shuffle(wanted);
        // Colours the box itself holds are never used as a fallback; without enough others the
        // draw is dropped. The amount of 3 is always within reach in number, since CheckParams
        // demands at least three blocks per colour. Whether the locks can really be opened is left
        // for the solver to find out.
        if (static_cast<int>(wanted.size()) < p.lockObjectives) return std::nullopt;
        for (int o = 0; o < p.lockObjectives; ++o) objectives[box].push_back({wanted[static_cast<std::size_t>(o)], 3});
    }

    // Empty boxes go in among the others, not all at the end.
    std::vector<int> order(static_cast<std::size_t>(p.boxes));
    // With 5 boxes of which 4 are filled this is 0,1,2,3,-1 before the shuffle, where -1 stands
    // for an empty box.
    for (int i = 0; i < p.boxes; ++i) order[static_cast<std::size_t>(i)] = i < filled ? i : -1;
    random.Shuffle(order);

    AllItems level;
    auto positions = LayoutBoxes(p.boxes, p.capacity);
    for (int i = 0; i < p.boxes; ++i) {
        // `i` is the place on the board and `source` the box as it was drawn. Contents, covers and
        // objectives must all be looked up by `source`, or a lock would land on a different box
        // from the one it was chosen for.
        int source = order[static_cast<std::size_t>(i)];
        Slot slot = source < 0 ? MakeSlot(i, p.capacity, {}, {})
                               : MakeSlot(i, p.capacity, contents[static_cast<std::size_t>(source)],
                                          hidden[static_cast<std::size_t>(source)]);
        if (source >= 0) slot.slotObjectives = objectives[static_cast<std::size_t>(source)];
        slot.position = positions[static_cast<std::size_t>(i)];
        level.slots.slots.push_back(std::move(slot));
    }
    // The goal for each colour is its full number of blocks, so winning means clearing the board.
    for (int color : palette) level.levelMeta.levelConditions.totalObjectives.push_back({color, p.blocksPerColor});
    return level;
}

std::optional<RatedLevel> RateLevel(const AllItems& level, const SearchEffort& effort, bool wantShortest) {
    KelvadoPuzzle::BoardState board = KelvadoPuzzle::BoardFromLevel(level);
    // A text that is not empty is the solver's reason for refusing the board, which is then
    // dropped before any search.
    if (!SolverCannotTake(board).empty()) return std::nullopt;
    SolverOptions fast;
    fast.mode = SearchMode::Fast;
    fast.moveLimit = 0;
    fast.stateBudget = effort.fastBudget;
    SolveResult quick = Solve(board, fast);
    if (!quick.Solved()) return std::nullopt;

    RatedLevel rated;
    rated.level = level;
    rated.solution = quick.moves;
    // Taken from the quick search and not changed by the later ones, so the effort part of the
    // rating does not depend on `wantShortest`. The solution length, the other part, can still
    // shrink below.
    rated.effort = quick.statesExpanded;
    if (wantShortest) {
        SolverOptions exact;
        exact.moveLimit = 0;
        exact.stateBudget = effort.stateBudget;
        SolveResult best = Solve(board, exact);
        if (best.Solved()) {
            rated.solution = best.moves;
            rated.shortest = true;
        } else {
            // Too many boards for the exact search: a more careful best-first search instead.
            fast.weight = 1.2;
            SolveResult careful = Solve(board, fast);
            // The careful result replaces the quick one only when it is strictly shorter, and
            // `shortest` stays false because this search does not prove a minimum.
            if (careful.Solved() && careful.moves.size() < rated.solution.size()) rated.solution = careful.moves;
        }
    }
    rated.difficulty = Difficulty(static_cast<int>(rated.solution.size()), rated.effort);
    return rated;
}

int MoveBudget(int solutionLength, int levelNumber) {
    // The share is 1 up to level 10, 0.625 at level 80 and 0.25 from level 150 on. A solution of
    // 12 moves thus gets 24, 20 (7.5 rounds to 8) and 15 moves. A solution of 4 at level 150 would
    // get a margin of 1, which is raised to 2.
    double share = std::clamp(1.0 - 0.75 * (levelNumber - 10) / 140.0, 0.25, 1.0);
    int margin = std::max(2, static_cast<int>(std::lround(solutionLength * share)));
    return solutionLength + margin;
}

// Needs the solution and difficulty from RateLevel, so it has to run after it.
void FinishLevel(RatedLevel& rated, int levelNumber) {
    rated.level.levelIndex = levelNumber;
    rated.level.levelMeta.difficulty = rated.difficulty;
    rated.level.levelMeta.levelConditions.totalMoves = MoveBudget(static_cast<int>(rated.solution.size()), levelNumber);
}

GenerateResult GenerateLevels(const GenerateRequest& request, std::vector<std::string>* signatures) {
    GenerateResult result;
    result.error = CheckParams(request.params);
    if (!result.error.empty()) return result;
    std::vector<std::string> own;
    // With a caller's list, boards from earlier calls count as duplicates too, and the accepted
    // ones are added to it. Otherwise the check covers this call alone.
    std::vector<std::string>& seen = signatures ? *signatures : own;
    for (int i = 0; i < request.count; ++i) {
        int number = request.firstLevelNumber + i;
        // Each level number gets its own random sequence, so the number of attempts one level used
        // does not shift the draws of the next.
        SeededRandom random(MixSeed(request.seed, static_cast<std::uint64_t>(number)));
        bool accepted = false;
        for (int attempt = 0; attempt < request.attemptsPerLevel && !accepted; ++attempt) {
            // Counts draws MakeCandidate gave up on as well, so this total can exceed the accepted
            // levels and both rejection counts together.
            ++result.attempts;
            auto candidate = MakeCandidate(request.params, random);
            if (!candidate) continue;
            std::string signature = LevelSignature(*candidate);
            // Comes before RateLevel because a comparison is far cheaper than up to three
            // searches.
            if (std::find(seen.begin(), seen.end(), signature) != seen.end()) {
                ++result.rejectedDuplicate;
                continue;
            }
            auto rated = RateLevel(*candidate, request.effort, true);
            if (!rated) {
                ++result.rejectedUnproven;
                continue;
            }
            FinishLevel(*rated, number);
            // Only accepted boards are remembered. The signature is moved from here, so it must
            // not be read afterwards.
            seen.push_back(std::move(signature));
            result.levels.push_back(std::move(*rated));
            accepted = true;
        }
        if (!accepted) {
            // Levels accepted before this one stay in the result, so a caller has to look at
            // `error` even when `levels` is not empty.
            result.error = "no winnable level found for level " + std::to_string(number) + " in " +
                           std::to_string(request.attemptsPerLevel) + " attempts";
            return result;
        }
    }
    return result;
}

}  // namespace KelvadoLevels
