/*
 * Checks a level list in layers and gathers the findings as issues, so that one bad level does not
 * hide the next. ValidateLevels looks at the numbering and the milestones, then at each level by
 * itself, then at the curve across levels, and last, when asked, proves each level winnable by
 * playing its stored solution or by searching. The checks share one issue vector through a small
 * helper, so the order of the calls is the order of the report. CheckLevel runs the single-level
 * part alone, and CheckUndoSeed also hands back the board as it was before the recorded move.
 */
#include "tools/levels/core/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_set>

#include "src/puzzle/data/LevelGoals.h"
#include "src/puzzle/rules/BlockColorRules.h"
#include "tools/levels/core/LevelLayout.h"

namespace KelvadoLevels {
namespace {

using KelvadoPuzzle::AllItems;
using KelvadoPuzzle::BoardState;
using KelvadoPuzzle::Slot;

// The first level number from which the game may replay levels at random (the draw past the
// last level takes levels 40 .. N - 21).
constexpr int kFirstReplayedLevel = 40;
// The shortest list whose random draw has a choice: with 62 levels the draw covers 40 to 62 - 21 =
// 41, which is two levels, while 61 levels leave only level 40.
constexpr int kLevelsForARandomPool = 62;
// Measured from x = 0 to the edge of the view. A box fits when its centre's distance from the
// middle plus half its width is at most this.
constexpr float kHalfViewWidth = 6.0f;

// Appends to a vector it does not own, so that vector has to outlive it. Level 0 is used for
// findings about the whole list.
class Issues {
public:
    explicit Issues(std::vector<ValidationIssue>& out) : _out(out) {}
    void Error(int level, std::string message) { _out.push_back({Severity::Error, level, std::move(message)}); }
    void Warning(int level, std::string message) { _out.push_back({Severity::Warning, level, std::move(message)}); }

private:
    std::vector<ValidationIssue>& _out;
};

std::string BoxName(std::size_t i) { return "box " + std::to_string(i); }

int HiddenCount(const AllItems& level) { return KelvadoPuzzle::LevelGoals::GetTotalInvisibleBlocksCount(level); }
int LockCount(const AllItems& level) { return KelvadoPuzzle::LevelGoals::GetTotalLockBoxCount(level); }

// Counts the distinct colours of the blocks on the board. Empty cells and the colours named by
// lock objectives do not count.
int ColorCount(const AllItems& level) {
    std::set<int> colors;
    for (const auto& slot : level.slots.slots) {
        for (const auto& cell : slot.gameItems) {
            if (cell.HasBlock()) colors.insert(cell.ColorIndex());
        }
    }
    return static_cast<int>(colors.size());
}

// Checks one box cell by cell, with cell 0 at the bottom. `b` is used only to name the box in the
// messages.
void CheckCells(const AllItems& level, const Slot& slot, std::size_t b, const ValidationOptions& options, Issues& issues) {
    int n = level.levelIndex;
    if (slot.gameItems.empty()) issues.Error(n, BoxName(b) + " has no cells");
    // The size is stored beside the cells it describes, so the two can drift apart when a level is
    // edited by hand.
    if (slot.size != static_cast<int>(slot.gameItems.size())) {
        issues.Error(n, BoxName(b) + ": size " + std::to_string(slot.size) + " differs from its " +
                            std::to_string(slot.gameItems.size()) + " cells");
    }
    bool sawEmpty = false;
    for (std::size_t c = 0; c < slot.gameItems.size(); ++c) {
        const auto& items = slot.gameItems[c].items;
        std::string cell = BoxName(b) + " cell " + std::to_string(c);
        int color = slot.gameItems[c].ColorIndex();
        // -1 marks an empty cell and is therefore allowed; lower values and those from paletteSize
        // up are not. With a palette of 8, the block colours are 0 to 7.
        if (color < -1 || color >= options.paletteSize) {
            issues.Error(n, cell + ": colour " + std::to_string(color) + " is not in the palette (0.." +
                                std::to_string(options.paletteSize - 1) + ")");
        }
        if (color == -1) {
            sawEmpty = true;
        } else if (sawEmpty) {
            // Blocks rest on the bottom without gaps. Colours 2, -1, 4 from the bottom up report
            // cell 2, because cell 1 below it is empty. `sawEmpty` stays set, so each further
            // block above the gap is reported too.
            issues.Error(n, cell + ": a block above an empty cell (empty cells belong on top)");
        }
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (items[k] != KelvadoPuzzle::kHiddenBlockMark) continue;
            // The first entry is the colour and the second may mark the block as hidden, so {3,
            // -2} is a hidden block of colour 3. A mark in another position, or in a cell that has
            // no block to hide, is an error.
            if (k != 1 || color < 0) issues.Error(n, cell + ": a hidden mark (-2) only belongs second in the cell of a block");
        }
        // Only a warning, since the level still plays the same without the entry. Empty cells are
        // left out, as there is no block whose second entry could matter.
        if (items.size() >= 2 && items[1] != KelvadoPuzzle::kHiddenBlockMark && color >= 0) {
            issues.Warning(n, cell + ": second entry " + std::to_string(items[1]) + " is ignored");
        }
    }
}

// A lock without objectives passes through untouched: both loops and limits look only at
// slotObjectives. The colour has to exist in the palette and the count has to be positive, or the
// objective would ask for nothing that can be cleared.
void CheckLocks(const AllItems& level, const Slot& slot, std::size_t b, const ValidationOptions& options, Issues& issues) {
    int n = level.levelIndex;
    for (const auto& objective : slot.slotObjectives) {
        if (objective.objective < 0 || objective.objective >= options.paletteSize) {
            issues.Error(n, BoxName(b) + ": lock objective colour " + std::to_string(objective.objective) + " is not in the palette");
        }
        if (objective.count <= 0) issues.Error(n, BoxName(b) + ": lock objective count must be above 0");
    }
    if (slot.slotObjectives.size() > 3) issues.Warning(n, BoxName(b) + ": more than three lock objectives");
}

// Works on box centres. Each pair is compared once, because the inner loop starts after `b`, so an
// overlap is reported a single time.
void CheckLayout(const AllItems& level, Issues& issues) {
    int n = level.levelIndex;
    const auto& slots = level.slots.slots;
    for (std::size_t b = 0; b < slots.size(); ++b) {
        const auto& p = slots[b].position;
        if (std::fabs(p.x) + kBoxWidth / 2 > kHalfViewWidth) issues.Error(n, BoxName(b) + " stands outside the view (x " + std::to_string(p.x) + ")");
        if (p.z != 0.0f) issues.Error(n, BoxName(b) + ": z must be 0");
        for (std::size_t o = b + 1; o < slots.size(); ++o) {
            const auto& q = slots[o].position;
            // Two boxes overlap upright when their centres are closer than half of each height
            // added together. The comparisons are strict, so boxes that just touch, such as two
            // exactly one box width apart, pass.
            float h = (BoxHeight(slots[b].size) + BoxHeight(slots[o].size)) / 2;
            if (std::fabs(p.x - q.x) < kBoxWidth && std::fabs(p.y - q.y) < h) {
                issues.Error(n, BoxName(b) + " and " + BoxName(o) + " overlap");
            }
        }
    }
}

// Compares two counts per colour: the blocks in the boxes and the totals the objectives ask for.
// Both directions are walked, since a colour may be missing on either side.
void CheckObjectives(const AllItems& level, const ValidationOptions& options, Issues& issues) {
    int n = level.levelIndex;
    std::map<int, int> cells;
    for (const auto& slot : level.slots.slots) {
        for (const auto& cell : slot.gameItems) {
            if (cell.HasBlock()) cells[cell.ColorIndex()] += 1;
        }
    }
    std::map<int, int> listed;
    for (const auto& objective : level.levelMeta.levelConditions.totalObjectives) {
        if (objective.objective < 0 || objective.objective >= options.paletteSize) {
            issues.Error(n, "objective colour " + std::to_string(objective.objective) + " is not in the palette");
        }
        // Entries of the same colour are added up, so two entries of 3 blocks match 6 blocks on
        // the board.
        listed[objective.objective] += objective.count;
    }
    for (const auto& [color, count] : cells) {
        // Blocks are cleared in threes, so a colour with 4 blocks would always leave one behind.
        // Hidden blocks are counted with the rest through their colour.
        if (count % 3 != 0) issues.Error(n, "colour " + std::to_string(color) + " has " + std::to_string(count) + " blocks, not a multiple of three");
        auto it = listed.find(color);
        if (it == listed.end()) {
            issues.Error(n, "colour " + std::to_string(color) + " is missing from the objectives");
        } else if (it->second != count) {
            issues.Error(n, "objectives count " + std::to_string(it->second) + " blocks of colour " + std::to_string(color) +
                                " but the boxes hold " + std::to_string(count));
        }
    }
    for (const auto& [color, count] : listed) {
        // An entry with count 0 for a colour that is not on the board asks for nothing and is let
        // through.
        if (!cells.count(color) && count != 0) issues.Error(n, "objectives list colour " + std::to_string(color) + " that no box holds");
    }
    if (cells.empty()) issues.Error(n, "the level holds no block");
    // 0 is valid and means that the level has no move limit.
    if (level.levelMeta.levelConditions.totalMoves < 0) issues.Error(n, "the move budget must not be negative");
}

// Tells whether shuffling the box could change anything. A box with lock objectives is ruled out,
// and so are a box with fewer than two blocks and one with just two blocks of the same colour,
// where each order looks alike.
bool Shufflable(const Slot& slot) {
    if (!slot.slotObjectives.empty()) return false;
    std::vector<int> colors;
    for (const auto& cell : slot.gameItems) {
        if (cell.HasBlock()) colors.push_back(cell.ColorIndex());
    }
    if (colors.size() <= 1) return false;
    return !(colors.size() == 2 && colors[0] == colors[1]);
}

int DistinctTopColors(const BoardState& board) {
    std::set<int> tops;
    for (const auto& box : board.boxes) {
        if (!box.IsEmpty()) tops.insert(box.topColorIndex);
    }
    return static_cast<int>(tops.size());
}

bool HasEmptyBox(const BoardState& board) {
    return std::any_of(board.boxes.begin(), board.boxes.end(), [](const auto& box) { return box.IsEmpty(); });
}

// Checks the milestones against each other and against the list's length, before any level is
// looked at. The findings carry level 0 because they belong to the milestones and not to a level
// record.
void CheckMilestones(const std::vector<AllItems>& levels, const LevelMilestones& m, Issues& issues) {
    int count = static_cast<int>(levels.size());
    std::vector<std::pair<const char*, int>> all = {{"invisible-block introduction", m.invisibleBlockIntro},
                                                    {"locked-box introduction", m.lockedBlockIntro},
                                                    {"undo unlock", m.undoUnlock},
                                                    {"shuffle unlock", m.shuffleUnlock},
                                                    {"recolor unlock", m.recolorUnlock}};
    std::map<int, std::string> taken;
    for (const auto& [name, level] : all) {
        // 0 means that the milestone is not in use. Skipping it here also keeps several unused
        // ones from being reported as sharing a level.
        if (level == 0) continue;
        if (level < 3) issues.Error(0, std::string(name) + " at level " + std::to_string(level) + " would meet the first two tutorials");
        if (level > count) issues.Error(0, std::string(name) + " at level " + std::to_string(level) + ", past the last level");
        if (level >= kFirstReplayedLevel) issues.Warning(0, std::string(name) + " at level " + std::to_string(level) + " may be replayed at random");
        // try_emplace keeps the first name when the level is already taken, so the message can
        // name both. With undo and shuffle at level 9, the second one reports "shuffle unlock and
        // undo unlock share level 9".
        auto [it, fresh] = taken.try_emplace(level, name);
        if (!fresh) issues.Error(0, std::string(name) + " and " + it->second + " share level " + std::to_string(level));
    }
    if (m.addBoxUnlock != 0) issues.Warning(0, "the add-box booster has no button; its unlock level should be 0");
}

// The game starts its tutorials where its own data says; the level checks use the milestones.
void CheckGameMilestones(const LevelMilestones& m, const LevelMilestones& game, Issues& issues) {
    const std::tuple<const char*, int, int> pairs[] = {
        {"first-level tutorial", m.firstLevelTutorial, game.firstLevelTutorial},
        {"second-level tutorial", m.secondLevelTutorial, game.secondLevelTutorial},
        {"invisible-block introduction", m.invisibleBlockIntro, game.invisibleBlockIntro},
        {"locked-box introduction", m.lockedBlockIntro, game.lockedBlockIntro},
        {"undo unlock", m.undoUnlock, game.undoUnlock},
        {"shuffle unlock", m.shuffleUnlock, game.shuffleUnlock},
        {"recolor unlock", m.recolorUnlock, game.recolorUnlock},
        {"add-box unlock", m.addBoxUnlock, game.addBoxUnlock}};
    for (const auto& [name, checked, used] : pairs) {
        // Any difference is an error, even where one side is 0: the level checks would then look
        // at one level while the game starts its tutorial at another, or not at all.
        if (checked != used)
            issues.Error(0, std::string(name) + ": the levels are checked for level " + std::to_string(checked) +
                                " but the game's data puts it at level " + std::to_string(used));
    }
}

// Holds the rules that depend on where a level stands in the list. Level numbers start at 1, so a
// milestone of 0 matches none of the comparisons and its rules switch themselves off.
void CheckLevelNumber(const AllItems& level, int count, const ValidationOptions& options, Issues& issues) {
    const LevelMilestones& m = options.milestones;
    int n = level.levelIndex;
    BoardState board = KelvadoPuzzle::BoardFromLevel(level);
    int hidden = HiddenCount(level);
    int locks = LockCount(level);
    // Together with the next line this gives three zones. With the introduction at level 12,
    // hidden blocks are forbidden up to level 11, required at 12 and optional from 13 on. Locked
    // boxes follow the same pattern.
    if (n < m.invisibleBlockIntro && hidden > 0) issues.Error(n, "hidden blocks before their introduction at level " + std::to_string(m.invisibleBlockIntro));
    if (n == m.invisibleBlockIntro && hidden == 0) issues.Error(n, "the hidden-block introduction needs hidden blocks");
    if (n < m.lockedBlockIntro && locks > 0) issues.Error(n, "a locked box before their introduction at level " + std::to_string(m.lockedBlockIntro));
    if (n == m.lockedBlockIntro && locks == 0) issues.Error(n, "the locked-box introduction needs a locked box");
    if (n == m.undoUnlock && level.undoMoves.empty()) issues.Error(n, "the undo unlock level needs an undo seed, or its tutorial cannot start");
    // The bounds are those of the random draw: in a list of 100 levels they cover 40 to 79. For
    // lists below 61 levels the range is empty and the rule never applies.
    if (!level.undoMoves.empty() && n >= kFirstReplayedLevel && n <= count - 21) {
        issues.Error(n, "a level the game may replay at random carries an undo seed");
    }
    if (n == m.shuffleUnlock && std::none_of(level.slots.slots.begin(), level.slots.slots.end(), Shufflable)) {
        issues.Error(n, "the shuffle unlock level needs a box that can be shuffled");
    }
    if (n == m.recolorUnlock && ColorCount(level) < 2) issues.Error(n, "the recolor unlock level needs two colours or more");
    if (n == m.firstLevelTutorial) {
        if (level.slots.slots.size() < 3) issues.Error(n, "the first-level tutorial needs three boxes or more");
        if (level.levelMeta.levelConditions.totalMoves != 0) issues.Error(n, "the first level must have no move limit");
        if (hidden > 0 || locks > 0) issues.Error(n, "the first level must have no hidden blocks or locked boxes");
    }
    if (n == m.secondLevelTutorial && (!HasEmptyBox(board) || DistinctTopColors(board) < 3)) {
        issues.Warning(n, "the second-level hints show best with three top colours and an empty box");
    }
}

// Runs the checks that need no search. They all run even after an error, so one pass lists as much
// as possible. `count` is passed through only for the rule about levels that may be replayed.
void CheckOneLevel(const AllItems& level, int count, const ValidationOptions& options, Issues& issues) {
    const auto& slots = level.slots.slots;
    if (slots.empty()) issues.Error(level.levelIndex, "the level has no boxes");
    for (std::size_t b = 0; b < slots.size(); ++b) {
        CheckCells(level, slots[b], b, options, issues);
        CheckLocks(level, slots[b], b, options, issues);
    }
    CheckLayout(level, issues);
    CheckObjectives(level, options, issues);
    if (!level.undoMoves.empty()) {
        UndoSeedCheck seed = CheckUndoSeed(level);
        if (!seed.error.empty()) issues.Error(level.levelIndex, seed.error);
    }
    // A level that starts with no legal move is lost before the player can act. This is cheap to
    // see here, and is found even when proving is switched off.
    if (KelvadoPuzzle::BoardFromLevel(level).LegalMoves().empty()) issues.Error(level.levelIndex, "no move is possible at the start");
    CheckLevelNumber(level, count, options, issues);
}

// Colours, boxes, hidden blocks and locked boxes come one new thing at a time.
void CheckCurve(const std::vector<AllItems>& levels, Issues& issues) {
    int maxColors = 0, maxBoxes = 0;
    bool sawHidden = false, sawLock = false;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const AllItems& level = levels[i];
        int colors = ColorCount(level);
        int boxes = static_cast<int>(level.slots.slots.size());
        std::vector<std::string> news;
        // The first level sets the starting point for colours and boxes, hence the test on `i`.
        // Hidden blocks and locked boxes have no such exception: a first level that holds both
        // introduces two things at once.
        if (i > 0 && colors > maxColors) news.push_back(std::to_string(colors) + " colours");
        if (i > 0 && boxes > maxBoxes) news.push_back(std::to_string(boxes) + " boxes");
        if (HiddenCount(level) > 0 && !sawHidden) news.push_back("hidden blocks");
        if (LockCount(level) > 0 && !sawLock) news.push_back("locked boxes");
        // `news` holds one entry per kind, so going from 4 colours to 6 counts there as one new
        // thing. This separate test catches the jump itself.
        if (i > 0 && colors > maxColors + 1) issues.Error(level.levelIndex, "more than one new colour at once");
        if (i > 0 && boxes > maxBoxes + 1) issues.Error(level.levelIndex, "more than one new box at once");
        if (news.size() > 1) {
            std::string what;
            for (const auto& item : news) what += (what.empty() ? "" : ", ") + item;
            issues.Error(level.levelIndex, "introduces several things at once: " + what);
        }
        // The maxima are raised only after the level has been judged, since otherwise nothing
        // would ever count as new.
        maxColors = std::max(maxColors, colors);
        maxBoxes = std::max(maxBoxes, boxes);
        sawHidden = sawHidden || HiddenCount(level) > 0;
        sawLock = sawLock || LockCount(level) > 0;
    }
}

// Returns a pointer into `solutions`, valid while that vector is unchanged, or null when the level
// has no entry. If a level is listed twice, the first entry is used.
const LevelSolution* FindSolution(const std::vector<LevelSolution>& solutions, int levelIndex) {
    for (const auto& solution : solutions) {
        if (solution.levelIndex == levelIndex) return &solution;
    }
    return nullptr;
}

// After its scripted moves the first-level tutorial runs until the win, with the back key and
// every page's close ignored: a board the player can make stuck there would open the failure
// pages, which then could not be closed. So no board reachable after the script may be stuck.
bool CheckNoStuckBoardAfterScript(const BoardState& start, int n, Issues& issues) {
    constexpr std::size_t kMaxBoards = 200'000;
    std::unordered_set<std::size_t> seen{start.Hash()};
    std::vector<BoardState> open{start};
    while (!open.empty()) {
        BoardState board = std::move(open.back());
        open.pop_back();
        for (auto [source, target] : board.LegalMoves()) {
            BoardState next = board;
            auto outcome = next.ApplyMove(source, target);
            // A winning move ends the tutorial, so the boards after it do not matter. The test
            // comes before the one for stuck boards so that a win is never taken for a failure.
            if (!outcome.Applied() || outcome.won) continue;
            if (outcome.stuck || outcome.outOfMoves) {
                issues.Error(n, "after the tutorial moves the player can make the board stuck (move " + std::to_string(source) +
                                    " -> " + std::to_string(target) + "), and the tutorial holds the screen until the win");
                return false;
            }
            if (!seen.insert(next.Hash()).second) continue;
            // Gives up after 200,000 boards with a warning and returns true, so ProveLevel goes on
            // to the ordinary proof. Nothing is known about stuck boards in that case.
            if (seen.size() > kMaxBoards) {
                issues.Warning(n, "the boards after the tutorial moves are too many to check for a stuck one");
                return true;
            }
            open.push_back(std::move(next));
        }
    }
    return true;
}

// Proves the level winnable with at least one move of its budget to spare: the moves counter
// may run out on the very move that wins before the clear has been counted, which would lose.
bool ProveLevel(const AllItems& level, const ValidationOptions& options, Issues& issues) {
    int n = level.levelIndex;
    BoardState board = KelvadoPuzzle::BoardFromLevel(level);
    std::string cannot = SolverCannotTake(board);
    if (!cannot.empty()) {
        issues.Error(n, "cannot be solved: " + cannot);
        return false;
    }
    int budget = level.levelMeta.levelConditions.totalMoves;
    if (budget > 0) {
        // Both counters are lowered so that the search itself keeps the spare move: a level with a
        // budget of 10 is solved with 9. A budget of 0 means no limit and is left alone. The
        // solver's moveLimit stays empty below, which makes it read these counters.
        board.counters.movesGoalScore = budget - 1;
        board.counters.movesScore = budget - 1;
        if (budget == 1) {
            issues.Error(n, "a budget of one move leaves none to spare");
            return false;
        }
    }
    std::vector<BoxMove> prefix;
    // The player has no choice during the tutorial, so its moves are made on `board` first and the
    // search starts from the position they leave.
    if (n == options.milestones.firstLevelTutorial) {
        prefix = FirstLevelTutorialMoves();
        for (const auto& move : prefix) {
            auto outcome = board.ApplyMove(move.first, move.second);
            if (!outcome.Applied() || outcome.stuck) {
                issues.Error(n, "the tutorial move " + std::to_string(move.first) + " -> " + std::to_string(move.second) +
                                    (outcome.Applied() ? " leaves the board stuck" : " is not allowed"));
                return false;
            }
            if (outcome.won) return true;
        }
        if (!CheckNoStuckBoardAfterScript(board, n, issues)) return false;
    }
    if (const LevelSolution* stored = FindSolution(options.solutions, n)) {
        // Plays the stored moves on a fresh board, because `board` already holds the tutorial
        // moves and the lowered budget. The spare move is therefore tested separately: with a
        // budget of 10, a solution of 9 moves passes and one of 10 does not.
        std::string problem = CheckSolution(KelvadoPuzzle::BoardFromLevel(level), stored->moves);
        if (problem.empty() && budget > 0 && static_cast<int>(stored->moves.size()) > budget - 1) {
            problem = "needs " + std::to_string(stored->moves.size()) + " moves, more than the budget of " + std::to_string(budget) + " minus one";
        }
        // The length is compared first because std::equal reads as many stored moves as the prefix
        // has, and a shorter solution would be read past its end.
        if (problem.empty() && (stored->moves.size() < prefix.size() || !std::equal(prefix.begin(), prefix.end(), stored->moves.begin()))) {
            problem = "does not start with the tutorial moves";
        }
        if (problem.empty()) return true;
        // A bad stored solution is an error, but the search below still runs. It shows whether the
        // level itself is broken or only its solution, so a level can count as proven and still
        // carry this error.
        issues.Error(n, "stored solution: " + problem);
    } else if (options.requireSolutions) {
        issues.Error(n, "no stored solution");
    }
    SolverOptions solver;
    // Any win is enough for the proof, so the quick mode is used and not the one that looks for
    // the fewest moves.
    solver.mode = SearchMode::Fast;
    solver.stateBudget = options.stateBudget;
    SolveResult result = Solve(board, solver);
    if (result.Solved()) return true;
    // Keeps two failures apart: here every reachable board was searched and none wins, while in
    // the other case the state budget ran out and the level may still be winnable. Both leave the
    // level unproven.
    if (result.status == SolveStatus::ProvenUnsolvable) {
        issues.Error(n, budget > 0 ? "cannot be won within its budget of " + std::to_string(budget) + " moves minus one"
                                   : "cannot be won");
    } else {
        issues.Error(n, "not proven winnable: the search stopped after " + std::to_string(result.statesStored) + " boards");
    }
    return false;
}

}  // namespace

int ValidationReport::Errors() const {
    return static_cast<int>(std::count_if(issues.begin(), issues.end(), [](const auto& i) { return i.severity == Severity::Error; }));
}

// The moves as (source, target): box 0 to box 1, then box 2 to box 1. ProveLevel plays them first
// on the tutorial level and requires a stored solution to begin with them. The static local lives
// until the program ends, so the returned reference stays valid.
const std::vector<BoxMove>& FirstLevelTutorialMoves() {
    static const std::vector<BoxMove> moves = {{0, 1}, {2, 1}};
    return moves;
}

// Undoes the recorded move and plays it again, to see whether it could have led to this board. On
// success `before` is the board ahead of the move; when an early test fails, it is still the
// level's own board.
UndoSeedCheck CheckUndoSeed(const AllItems& level) {
    UndoSeedCheck check;
    check.before = KelvadoPuzzle::BoardFromLevel(level);
    if (level.undoMoves.size() != 1) {
        check.error = "an undo seed holds exactly one move";
        return check;
    }
    const KelvadoPuzzle::Move& move = level.undoMoves.front();
    // A reference and not a copy, so undoing the move further down also changes what the caller
    // receives.
    BoardState& board = check.before;
    int s = move._firstBlock.Index;
    int r = move._secondBlock.Index;
    // The indices come from the level's data and are used to reach into `boxes` just below, so
    // they have to be tested first.
    if (!board.IsValidBox(s) || !board.IsValidBox(r) || s == r) {
        check.error = "the undo seed names boxes the level does not have";
        return check;
    }
    const auto& source = board.boxes[static_cast<std::size_t>(s)];
    const auto& receiver = board.boxes[static_cast<std::size_t>(r)];
    // The move carries snapshots of both boxes as they are after it, and these have to match the
    // level's boxes in colours and in the length of the top run.
    if (move._firstBlock.BlockColorsIndex != source.blockColorsIndex || move._firstBlock.NumberOfTopLayers != source.numberOfTopColorLayers ||
        move._secondBlock.BlockColorsIndex != receiver.blockColorsIndex || move._secondBlock.NumberOfTopLayers != receiver.numberOfTopColorLayers) {
        check.error = "the undo seed's box snapshots differ from the boxes";
        return check;
    }
    int n = move._transferBlocks;
    // The moved blocks have to lie on top of the receiver in the recorded colour and find room in
    // the source. A run of three or more would have been cleared, so the receiver's run is 1 or 2
    // and `n` can be no more than that.
    if (n < 1 || receiver.topColorIndex != move._colorIndex || receiver.numberOfTopColorLayers < n || receiver.numberOfTopColorLayers >= 3 ||
        source.FreeCells() < n || source.isLocked || receiver.isLocked) {
        check.error = "the undo seed does not fit the boxes (colour, run, room or locks)";
        return check;
    }
    // The undo: the blocks go back to the source. Replaying the move must give the level again.
    BoardState after = board;
    KelvadoPuzzle::UpdateColorValues(board.boxes[static_cast<std::size_t>(s)], board.boxes[static_cast<std::size_t>(r)], n);
    BoardState replay = board;
    auto outcome = replay.BeginTransfer(s, r);
    // The replay has to move exactly `n` blocks, make no group of three in the receiver and give
    // back both boxes as the level has them. The move count matters because the rules decide how
    // many blocks a move takes, and that need not be the recorded number.
    if (!outcome.Applied() || outcome.movedCount != n || !KelvadoPuzzle::FindAllMatchThreeGroups(replay.boxes[static_cast<std::size_t>(r)]).empty() ||
        replay.boxes[static_cast<std::size_t>(s)].blockColorsIndex != after.boxes[static_cast<std::size_t>(s)].blockColorsIndex ||
        replay.boxes[static_cast<std::size_t>(r)].blockColorsIndex != after.boxes[static_cast<std::size_t>(r)].blockColorsIndex) {
        check.error = "the move the undo seed records could not have led to this board";
    }
    return check;
}

// Checks a single level without a list around it, so the numbering, milestones, curve and proof
// are left out. `levelCount` is the length of the list the level belongs to; it decides which
// levels may be replayed at random.
std::vector<ValidationIssue> CheckLevel(const AllItems& level, int levelCount, const ValidationOptions& options) {
    std::vector<ValidationIssue> found;
    Issues issues(found);
    CheckOneLevel(level, levelCount, options, issues);
    return found;
}

ValidationReport ValidateLevels(const std::vector<AllItems>& levels, const ValidationOptions& options) {
    ValidationReport report;
    Issues issues(report.issues);
    int count = static_cast<int>(levels.size());
    if (count < 2) issues.Error(0, "the list needs two levels or more (the draw past the last level needs level N - 1)");
    if (count < kLevelsForARandomPool) issues.Warning(0, "fewer than 62 levels: the draw past the last level has no real pool");
    for (int i = 0; i < count; ++i) {
        // The position in the list has to give the level number: record 0 is level 1. One missing
        // record therefore reports each record after it.
        if (levels[static_cast<std::size_t>(i)].levelIndex != i + 1) {
            issues.Error(levels[static_cast<std::size_t>(i)].levelIndex,
                         "record " + std::to_string(i) + " should be level " + std::to_string(i + 1) + " (levels run 1..N in order)");
        }
    }
    CheckMilestones(levels, options.milestones, issues);
    if (options.gameMilestones) CheckGameMilestones(options.milestones, *options.gameMilestones, issues);
    for (const AllItems& level : levels) CheckOneLevel(level, count, options, issues);
    CheckCurve(levels, issues);
    // The proofs come last because they are the slow part, and they run for levels with errors as
    // well. Progress is reported after each level, whether or not its proof succeeded.
    if (options.prove) {
        for (const AllItems& level : levels) {
            if (ProveLevel(level, options, issues)) report.levelsProven += 1;
            if (options.progress) options.progress(level.levelIndex, count);
        }
    }
    return report;
}

}  // namespace KelvadoLevels
