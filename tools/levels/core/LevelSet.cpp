#include "tools/levels/core/LevelSet.h"

#include <algorithm>
#include <set>

#include "src/puzzle/data/LevelGoals.h"
#include "tools/levels/core/LevelSignature.h"
#include "tools/levels/core/LevelValidator.h"

namespace KelvadoLevels {
namespace {

using KelvadoPuzzle::AllItems;
using KelvadoPuzzle::BoardState;

LevelParams Params(int colors, int boxes, int capacity, int empty, int hidden, int locks, int lockObjectives = 1) {
    LevelParams p;
    p.colors = colors;
    p.boxes = boxes;
    p.capacity = capacity;
    p.emptyBoxes = empty;
    p.hidden = hidden;
    p.locks = locks;
    p.lockObjectives = lockObjectives;
    return p;
}

int Colors(const AllItems& level) {
    std::set<int> colors;
    for (const auto& slot : level.slots.slots) {
        for (const auto& cell : slot.gameItems) {
            if (cell.HasBlock()) colors.insert(cell.ColorIndex());
        }
    }
    return static_cast<int>(colors.size());
}

// What a level adds to those before it; a level may add one thing at most.
struct Seen {
    int colors = 0;
    int boxes = 0;
    bool hidden = false;
    bool locks = false;

    int NewThings(const AllItems& level, bool first) const {
        int news = 0;
        if (!first && Colors(level) > colors) news += Colors(level) - colors;
        if (!first && static_cast<int>(level.slots.slots.size()) > boxes) news += static_cast<int>(level.slots.slots.size()) - boxes;
        if (!hidden && KelvadoPuzzle::LevelGoals::GetTotalInvisibleBlocksCount(level) > 0) ++news;
        if (!locks && KelvadoPuzzle::LevelGoals::GetTotalLockBoxCount(level) > 0) ++news;
        return news;
    }
    void Add(const AllItems& level) {
        colors = std::max(colors, Colors(level));
        boxes = std::max(boxes, static_cast<int>(level.slots.slots.size()));
        hidden = hidden || KelvadoPuzzle::LevelGoals::GetTotalInvisibleBlocksCount(level) > 0;
        locks = locks || KelvadoPuzzle::LevelGoals::GetTotalLockBoxCount(level) > 0;
    }
};

// The solution of a level, through the first-level tutorial's moves where they apply.
std::optional<RatedLevel> RateWithPrefix(const AllItems& level, const std::vector<BoxMove>& prefix, const SearchEffort& effort) {
    if (prefix.empty()) return RateLevel(level, effort, true);
    BoardState board = KelvadoPuzzle::BoardFromLevel(level);
    for (const auto& move : prefix) {
        auto outcome = board.ApplyMove(move.first, move.second);
        if (!outcome.Applied() || outcome.stuck) return std::nullopt;
    }
    SolverOptions options;
    options.moveLimit = 0;
    options.stateBudget = effort.stateBudget;
    SolveResult rest = Solve(board, options);
    if (!rest.Solved()) return std::nullopt;
    RatedLevel rated;
    rated.level = level;
    rated.solution = prefix;
    rated.solution.insert(rated.solution.end(), rest.moves.begin(), rest.moves.end());
    rated.shortest = false;
    rated.effort = rest.statesExpanded;
    rated.difficulty = static_cast<int>(10 * rated.solution.size());
    return rated;
}

// A hand-made level is kept when it adds at most one new thing, brings hidden blocks and
// locked boxes no earlier than their introductions, passes every check but the curve's, and
// can be won with a move to spare (its budget is raised to the generator's if it is tighter).
std::optional<RatedLevel> KeepHandMade(const AllItems& level, int number, const LevelSetRequest& request, const Seen& seen,
                                       std::string& why) {
    const LevelMilestones& m = request.milestones;
    if (seen.NewThings(level, number == 1) > 1) {
        why = "adds more than one new thing";
        return std::nullopt;
    }
    AllItems copy = level;
    copy.levelIndex = number;
    if (number == m.undoUnlock && copy.undoMoves.empty() && !AddUndoSeed(copy)) {
        why = "no room for the undo seed";
        return std::nullopt;
    }
    ValidationOptions check;
    check.milestones = m;
    for (const auto& issue : CheckLevel(copy, request.count, check)) {
        if (issue.severity == Severity::Error && issue.levelIndex == number) {
            why = issue.message;
            return std::nullopt;
        }
    }
    std::vector<BoxMove> prefix = number == m.firstLevelTutorial ? FirstLevelTutorialMoves() : std::vector<BoxMove>{};
    auto rated = RateWithPrefix(copy, prefix, request.effort);
    if (!rated) {
        why = "not proven winnable";
        return std::nullopt;
    }
    int budget = copy.levelMeta.levelConditions.totalMoves;
    int length = static_cast<int>(rated->solution.size());
    if (budget != 0 && budget < length + 1) {
        rated->level.levelMeta.levelConditions.totalMoves = MoveBudget(length, number);
        why = "kept; budget raised from " + std::to_string(budget) + " to " +
              std::to_string(rated->level.levelMeta.levelConditions.totalMoves);
    } else {
        why = "kept";
    }
    rated->level.levelMeta.difficulty = rated->difficulty;
    return rated;
}

// The most colours any level of the curve up to this one has.
int ColorsReachedBy(int number) {
    int reached = 0;
    for (int n = 1; n <= number; ++n) reached = std::max(reached, CurveFor(n).params.colors);
    return reached;
}

// The candidate at the curve's pick among several proven ones, then its fewest moves.
std::optional<RatedLevel> GenerateFor(int number, const LevelSetRequest& request, const Seen& seen,
                                      std::vector<std::string>& signatures, std::string& why) {
    CurveStep step = CurveFor(number);
    // A smaller palette caps the colours; within it a level draws only from the first colours
    // the curve has reached, so each palette colour first shows where its count comes in.
    step.params.colors = std::min(step.params.colors, request.paletteSize);
    step.params.paletteSize = std::min(request.paletteSize, ColorsReachedBy(number));
    std::string bad = CheckParams(step.params);
    if (!bad.empty()) {
        why = "curve parameters: " + bad;
        return std::nullopt;
    }
    SeededRandom random(MixSeed(request.seed, static_cast<std::uint64_t>(number)));
    std::vector<std::pair<RatedLevel, std::string>> candidates;
    // Later levels choose from more candidates, so their hardest picks are harder.
    int wanted = request.candidatesPerLevel + number / 10;
    for (int attempt = 0; attempt < 600 && static_cast<int>(candidates.size()) < wanted; ++attempt) {
        auto candidate = MakeCandidate(step.params, random);
        if (!candidate || seen.NewThings(*candidate, number == 1) > 1) continue;
        std::string signature = LevelSignature(*candidate);
        if (std::find(signatures.begin(), signatures.end(), signature) != signatures.end()) continue;
        bool repeated = std::any_of(candidates.begin(), candidates.end(), [&](const auto& c) { return c.second == signature; });
        if (repeated) continue;
        auto rated = RateLevel(*candidate, request.effort, false);
        if (rated) candidates.emplace_back(std::move(*rated), std::move(signature));
    }
    if (candidates.empty()) {
        why = "no winnable candidate";
        return std::nullopt;
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& a, const auto& b) { return a.first.difficulty < b.first.difficulty; });
    auto index = static_cast<std::size_t>(step.pick * static_cast<double>(candidates.size() - 1) + 0.5);
    auto& chosen = candidates[std::min(index, candidates.size() - 1)];
    auto rated = RateLevel(chosen.first.level, request.effort, true);
    if (!rated) rated = chosen.first;
    signatures.push_back(chosen.second);
    FinishLevel(*rated, number);
    why = "generated";
    return rated;
}

// Where the curve brings in what the hand-made start does not have: the seventh and eighth
// colours and a tenth box, each on a level that adds nothing else and is no harder otherwise.
constexpr int kSeventhColourLevel = 34;
constexpr int kTenthBoxLevel = 53;
constexpr int kEighthColourLevel = 64;

// The colours past level 15: a breather has one fewer than the rest of its run, and for the
// fifteen levels after a new colour comes in every other level goes without it.
int ColorsFor(int n, int phase) {
    int top = n >= kEighthColourLevel ? 8 : n >= kSeventhColourLevel ? 7 : 6;
    int since = n >= kEighthColourLevel ? n - kEighthColourLevel : n >= kSeventhColourLevel ? n - kSeventhColourLevel : 15;
    if (phase == 0) return top - 1;
    if (since < 15 && since % 2 == 1 && phase != 9) return top - 1;
    return top;
}

struct Layout {
    int boxes;
    int capacity;
    int emptyBoxes;
};

// Boxes, cells per box and empty boxes past level 15. Boxes packed fuller make longer
// solutions, so the layouts run from roomy to dense as the colours grow; taller boxes come
// now and then for variety.
Layout LayoutFor(int n) {
    if (n < 21) return {8, 4, 2};
    if (n < 31) return {8, 5, 3};
    if (n < 53) return {9, 4, 2};
    if (n < 91) return {10, 4, 2};
    if (n < 121) return {8, 5, 2};
    if (n < 131) return {9, 5, 2};
    return {9, 4, 2};
}

// Hidden blocks on the breather of each run: one more every twenty levels; the climb adds
// one every three levels.
int HiddenBase(int n) { return 1 + (n - 11) / 20; }

}  // namespace

CurveStep CurveFor(int n) {
    int phase = (n - 1) % 10;  // place in the current run of ten levels
    CurveStep step;
    // Within ten levels: a breather, a climb, a peak; over the list the picks drift upwards.
    double climb = phase == 0 ? -0.3 : phase == 9 ? 0.3 : -0.2 + 0.4 * (phase - 1) / 7.0;
    step.pick = std::clamp(0.35 + 0.55 * std::min(n, 150) / 150.0 + climb, 0.0, 1.0);
    // The first levels follow the hand-made ones: one new colour, box or feature at a time.
    switch (n) {
        case 1: step.params = Params(2, 4, 3, 1, 0, 0); return step;
        case 2: step.params = Params(3, 4, 4, 1, 0, 0); return step;
        case 3: step.params = Params(3, 5, 4, 1, 0, 0); return step;
        case 4: step.params = Params(4, 5, 4, 1, 0, 0); return step;
        case 5: step.params = Params(3, 5, 4, 2, 2, 0); return step;
        case 6: step.params = Params(4, 6, 4, 2, 3, 0); return step;
        case 7: step.params = Params(4, 5, 5, 1, 0, 0); return step;
        case 8: step.params = Params(5, 6, 4, 1, 2, 0); return step;
        case 9: step.params = Params(5, 7, 4, 2, 4, 0); return step;
        case 10: step.params = Params(4, 5, 4, 1, 0, 1); return step;
        case 11: step.params = Params(5, 6, 4, 1, 3, 1); return step;
        case 12: step.params = Params(5, 6, 5, 2, 0, 0); return step;
        case 13: step.params = Params(6, 7, 4, 1, 2, 1); return step;
        case 14: step.params = Params(6, 8, 5, 2, 4, 1); return step;
        case 15: step.params = Params(6, 9, 4, 2, 3, 1); return step;
        default: break;
    }
    bool breather = phase == 0;
    bool introduction = n == kSeventhColourLevel || n == kTenthBoxLevel || n == kEighthColourLevel;
    Layout layout = LayoutFor(n);
    int hidden = HiddenBase(n) + (breather || introduction ? 0 : phase / 3);
    int locks = 0, objectives = 1;
    if (!breather && !introduction) {
        if (n < 60) {
            locks = n % 3 == 0 || phase == 9 ? 1 : 0;
            objectives = n >= 41 && n % 2 == 0 ? 2 : 1;
        } else {
            // From here on every peak has two locked boxes.
            locks = n % 4 == 0 || phase == 9 ? 2 : n % 4 == 2 || n > 130 ? 1 : 0;
            objectives = n >= 100 && (n % 2 == 0 || phase == 9) ? 2 : 1;
        }
    }
    step.params = Params(ColorsFor(n, phase), layout.boxes, layout.capacity, layout.emptyBoxes, hidden, locks, objectives);
    return step;
}

bool AddUndoSeed(AllItems& level) {
    BoardState board = KelvadoPuzzle::BoardFromLevel(level);
    int count = static_cast<int>(board.boxes.size());
    // Moving one block onto a run of two of its colour (so the receiver keeps a top run of two)
    // reads best; a whole short run moved into an empty box also works.
    for (int wholeRun = 0; wholeRun < 2; ++wholeRun) {
        for (int r = 0; r < count; ++r) {
            const auto& receiver = board.boxes[static_cast<std::size_t>(r)];
            int run = receiver.numberOfTopColorLayers;
            if (receiver.isLocked || run < 1 || run >= 3) continue;
            if (wholeRun == 1 && run != receiver.NumberOfTotalBlocks()) continue;
            int moved = wholeRun == 1 ? run : run - 1;
            if (moved < 1) continue;
            for (int s = 0; s < count; ++s) {
                const auto& source = board.boxes[static_cast<std::size_t>(s)];
                if (s == r || source.isLocked || source.FreeCells() < moved) continue;
                if (!source.IsEmpty() && source.topColorIndex == receiver.topColorIndex) continue;
                KelvadoPuzzle::Move seed = KelvadoPuzzle::MakeMove(source, receiver, moved, receiver.topColorIndex);
                level.undoMoves = {seed};
                if (CheckUndoSeed(level).error.empty()) return true;
                level.undoMoves.clear();
            }
        }
    }
    return false;
}

LevelSetResult BuildLevelSet(const LevelSetRequest& request) {
    LevelSetResult result;
    Seen seen;
    std::vector<std::string> signatures;
    for (int number = 1; number <= request.count; ++number) {
        std::string why;
        std::optional<RatedLevel> rated;
        const AllItems* handMade = nullptr;
        for (const auto& level : request.handMade) {
            if (level.levelIndex == number) handMade = &level;
        }
        if (handMade) {
            std::string signature = LevelSignature(*handMade);
            rated = KeepHandMade(*handMade, number, request, seen, why);
            if (rated) {
                signatures.push_back(signature);
                result.notes.push_back("level " + std::to_string(number) + ": hand-made " + why);
            } else {
                result.notes.push_back("level " + std::to_string(number) + ": hand-made replaced (" + why + ")");
            }
        }
        if (!rated) {
            std::string reason;
            rated = GenerateFor(number, request, seen, signatures, reason);
            if (!rated) {
                result.error = "level " + std::to_string(number) + ": " + reason;
                return result;
            }
            why = reason;
        }
        if (number == request.milestones.undoUnlock && rated->level.undoMoves.empty() && !AddUndoSeed(rated->level)) {
            result.error = "level " + std::to_string(number) + ": no room for the undo seed";
            return result;
        }
        rated->level.levelIndex = number;
        seen.Add(rated->level);
        result.solutions.push_back({number, rated->solution});
        result.levels.push_back(std::move(rated->level));
        if (request.progress) request.progress(number, request.count, why);
    }
    return result;
}

}  // namespace KelvadoLevels
