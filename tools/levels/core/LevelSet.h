#pragma once
// The shipped level list: the difficulty curve (which parameters each level number gets), the
// hand-made first levels kept where they fit it, generated levels for the rest, the undo seed
// of the undo unlock level, and the solution of every level.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/levels/core/LevelFiles.h"
#include "tools/levels/core/LevelGenerator.h"

namespace KelvadoLevels {

struct CurveStep {
    LevelParams params;
    // Where in the spread of candidate difficulties the level is picked (0 easiest, 1 hardest):
    // each run of ten levels starts with a breather, climbs and ends on a peak, and the picks
    // drift upwards over the list.
    double pick = 0.5;
};

CurveStep CurveFor(int levelNumber);

struct LevelSetRequest {
    int count = 150;
    std::uint64_t seed = 2026;
    std::vector<KelvadoPuzzle::AllItems> handMade;  // kept where they fit the curve
    LevelMilestones milestones;
    int candidatesPerLevel = 5;  // and one more for every ten levels
    // Colours of the game's palette 0 (Data/ColorPalettes.json): the curve climbs to eight. A
    // smaller palette caps the colours of every level.
    int paletteSize = 8;
    SearchEffort effort;
    std::function<void(int levelNumber, int count, const std::string& note)> progress;
};

struct LevelSetResult {
    std::vector<KelvadoPuzzle::AllItems> levels;
    std::vector<LevelSolution> solutions;
    std::vector<std::string> notes;  // which hand-made levels were kept or replaced, and why
    std::string error;
};

LevelSetResult BuildLevelSet(const LevelSetRequest& request);

// Gives the level a one-move undo seed: its board as if the player had just moved one or two
// blocks onto a box (without a clear), so the undo tutorial has a move to take back. False when
// no pair of boxes allows it.
bool AddUndoSeed(KelvadoPuzzle::AllItems& level);

}  // namespace KelvadoLevels
