#pragma once
// Checks a level list against every rule of form and content the game relies on (numbering,
// cells, covers, per-colour counts, layout, locks, undo seeds, the levels that tutorials and
// unlocks expect, the order in which features appear) and proves each level winnable within
// its move budget with the solver. Errors make the list unfit to ship; warnings are advice.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/puzzle/data/LevelRecords.h"
#include "tools/levels/core/LevelFiles.h"

namespace KelvadoLevels {

enum class Severity { Error, Warning };

struct ValidationIssue {
    Severity severity = Severity::Error;
    int levelIndex = 0;  // 0: the list as a whole
    std::string message;
};

struct ValidationOptions {
    LevelMilestones milestones;
    // The milestones the game's data assets set, when known: the levels above are checked
    // against them, so that moving an introduction or an unlock in the game's data to a level
    // not built for it fails as much as changing the level would.
    std::optional<LevelMilestones> gameMilestones;
    int paletteSize = 8;                  // colours the game's palette 0 holds
    std::size_t stateBudget = 2'000'000;  // per level, for the proof
    bool prove = true;                    // run the solver on every level
    // Stored solutions to check as well (each must win within the budget); may be empty.
    std::vector<LevelSolution> solutions;
    bool requireSolutions = false;  // every level needs a stored solution
    // Called after each level is proven (progress for long lists).
    std::function<void(int levelIndex, int levelCount)> progress;
};

struct ValidationReport {
    std::vector<ValidationIssue> issues;
    int levelsProven = 0;

    int Errors() const;
    bool Ok() const { return Errors() == 0; }
};

ValidationReport ValidateLevels(const std::vector<KelvadoPuzzle::AllItems>& levels, const ValidationOptions& options);

// The checks of one level on its own (form, content, what its level number requires), without
// the proof and without the checks that compare levels; `levelCount` is the list's length.
std::vector<ValidationIssue> CheckLevel(const KelvadoPuzzle::AllItems& level, int levelCount, const ValidationOptions& options);

// The moves of the first-level tutorial: box 0 onto box 1, then box 2 onto box 1.
const std::vector<BoxMove>& FirstLevelTutorialMoves();

// The level as it was before the move its undo seed records (the board the undo restores), or
// a reason the seed does not fit the board.
struct UndoSeedCheck {
    std::string error;
    KelvadoPuzzle::BoardState before;
};
UndoSeedCheck CheckUndoSeed(const KelvadoPuzzle::AllItems& level);

}  // namespace KelvadoLevels
