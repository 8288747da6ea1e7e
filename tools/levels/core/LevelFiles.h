#pragma once
// The files the level tools read and write: the level list ({"Items":[...]}, as the game reads
// it), the solutions stored beside it ({"levels":[{"levelIndex":1,"moves":[[0,1]]}]}) and the
// level numbers at which tutorials and unlocks happen ("Data/LevelMilestones.json").
// Reading never throws: a failure comes back with a message that names the file.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "src/puzzle/data/LevelRecords.h"
#include "tools/levels/core/LevelSolver.h"

namespace KelvadoLevels {

using KelvadoPuzzle::AllItems;

struct LevelSolution {
    int levelIndex = 0;
    std::vector<BoxMove> moves;
};

// Level numbers the tutorials, challenge introductions and booster unlocks use; 0 = never.
struct LevelMilestones {
    int firstLevelTutorial = 1;
    int secondLevelTutorial = 2;
    int invisibleBlockIntro = 5;  // the first level with hidden blocks
    int lockedBlockIntro = 10;    // the first level with a locked box
    int undoUnlock = 3;           // its level carries an undo seed, so the undo tutorial can run
    int shuffleUnlock = 7;        // its level has a box that can be shuffled
    int recolorUnlock = 12;       // its level has two colours or more
    int addBoxUnlock = 0;         // the add-box booster is never offered
};

engine::Result<std::string> ReadTextFile(const std::string& path);
// Reads the file and parses its text; a parse failure names the file.
template <class T, class Parse>
engine::Result<T> LoadWith(const std::string& path, Parse parse) {
    engine::Result<std::string> text = ReadTextFile(path);
    if (!text) return engine::Error(text.error());
    engine::Result<T> result = parse(*text);
    if (!result) return engine::Error(path + ": " + result.error());
    return result;
}
// Writes the whole file or reports why not.
engine::Status WriteTextFile(const std::string& path, const std::string& text);

engine::Result<std::vector<AllItems>> ParseLevelList(const std::string& text);
engine::Result<std::vector<AllItems>> LoadLevelList(const std::string& path);
// The level list as the game reads it: one level per block, one box per line.
std::string LevelListText(const std::vector<AllItems>& levels);

engine::Result<std::vector<LevelSolution>> ParseSolutions(const std::string& text);
engine::Result<std::vector<LevelSolution>> LoadSolutions(const std::string& path);
std::string SolutionsText(const std::vector<LevelSolution>& solutions);

engine::Result<LevelMilestones> ParseMilestones(const std::string& text);
engine::Result<LevelMilestones> LoadMilestones(const std::string& path);
std::string MilestonesText(const LevelMilestones& milestones);

// The milestones as the game's own data assets set them: the challenge introductions of the
// challenge database ({"data":[{"challengeType","unlockLevel"}]}) and the unlock levels of
// the booster database ({"boosters":[{"type","unlockLevel"}]}); the first two tutorials are
// fixed to levels 1 and 2. A type missing from an asset reads as 0 (never).
engine::Result<LevelMilestones> ParseGameMilestones(const std::string& challengeText, const std::string& boosterText);
// From "X/../Data/ChallengeTutorialDatabase.json" and "X/../Data/Boosters.json" next to the
// level list X; nothing when either is missing.
std::optional<engine::Result<LevelMilestones>> LoadGameMilestonesFor(const std::string& levelListPath);

// Where the solutions and the milestones of a level list live by default:
// "X/AllLevels.json" -> "X/AllLevels.solutions.json" and "X/../Data/LevelMilestones.json".
std::string SolutionsPathFor(const std::string& levelListPath);
std::string MilestonesPathFor(const std::string& levelListPath);
// "X/AllLevels.json" -> "X/../Data/<fileName>": the game's data assets beside the level list.
std::string DataPathFor(const std::string& levelListPath, const std::string& fileName);

}  // namespace KelvadoLevels
