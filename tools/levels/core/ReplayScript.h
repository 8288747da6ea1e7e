#pragma once
// The game automation script that plays stored solutions through the real game, many levels
// in one run: for each level the home screen's level button, Play, the box taps of the
// solution and Continue after the win, with a state dump of each won level. The gap after a
// move follows what the move does on the board (from the rules): a clear and each cascade
// need their animations to end, and a box that just received blocks is busy for a moment.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/puzzle/rules/BoardState.h"
#include "tools/levels/core/LevelFiles.h"

namespace KelvadoLevels {

// Seconds of game time.
struct ReplayTiming {
    double startUp = 3.0;         // loading view until the home screen
    double previewOpen = 0.5;     // level button until the preview's Play button
    double boardEnter = 1.0;      // Play until the board has slid in
    double selectToTarget = 0.06; // source tap until target tap (press and release frames)
    double plainMove = 0.42;      // a move without a clear
    double perClear = 0.3;        // each round of clears (the first and every cascade)
    double busyTarget = 0.15;     // the next move uses the box that just received blocks
    double winToPanel = 1.6;      // last move until the completion page is up
    double continueToHome = 1.0;  // Continue until the home screen is back
    // Arriving home on a booster's unlock level: Continue until the unlock popup's Claim button
    // is up (the pending coins fly in first), between the popup's pages, and from the last
    // claim until the claimed boosters have flown to the level button.
    double continueToUnlockPopup = 2.6;
    double claimToNextPage = 0.5;
    double claimFlyIn = 1.5;
    // When above 0, each move starts this long after the one before it, as a player keeping
    // a steady pace; a move whose animations need longer (a cascade) still gets what it needs.
    double moveInterval = 0;
};

// What a level's tutorial asks of a player who meets it for the first time, before the
// solution: close the challenge intro, or select and use the booster the tutorial points at.
enum class TutorialStep { None, CloseChallengeIntro, UseUndo, UseShuffle, UseRecolor };

// The step at `level` for a player meeting it for the first time (levels 1 and 2 need none
// beyond the solution, which starts with the first level's scripted moves).
TutorialStep TutorialStepAt(const LevelMilestones& milestones, int level);

// A booster's use changes the board (the shuffle and the recolour at random), so the solution
// of such a level is found for the board the game shows after the tutorial's use.
struct TutorialReplay {
    int levelIndex = 0;
    KelvadoPuzzle::BoardState board;  // after the booster's use
    std::vector<BoxMove> moves;       // from there to the win
};

struct ReplayScript {
    std::string text;   // {"actions":[...]}
    double endTime = 0;
    std::string error;  // a level without a solution, or a solution the rules refuse
    // A booster tutorial level with no TutorialReplay yet: the script ends there, after the
    // booster's use, with the state dumped to dumpPrefix + "tutorial-" + N + ".json".
    int pausedAt = 0;
};

// Plays levels first..count (a game whose home screen opens on level `first`). Each won level
// is dumped to dumpPrefix + N + ".json" just before Continue is tapped. Arriving home on a
// level that announces a background skin (`skinLevels`), its popup is closed; on a level
// where boosters unlock (the milestones), the unlock popup's pages are claimed first.
// The tutorial steps of the levels met for the first time are played too (a run from `first`
// has seen those of the levels before it).
ReplayScript MakeReplayScript(const std::vector<KelvadoPuzzle::AllItems>& levels, const std::vector<LevelSolution>& solutions,
                              int count, const ReplayTiming& timing, const std::string& dumpPrefix,
                              const LevelMilestones& milestones = {}, int first = 1,
                              const std::vector<int>& skinLevels = {},
                              const std::vector<TutorialReplay>& afterTutorials = {});

// The board of `level` as a state dump of the game shows it (colours, covers, locks, counters,
// blocks left per colour); lock objectives follow a recolour seen in the dump.
KelvadoPuzzle::BoardState BoardFromDump(const KelvadoPuzzle::AllItems& level, const nlohmann::json& dump);

// The box a replay shuffles: the first unlocked one holding two colours or more; -1 if none.
int ShuffleTarget(const KelvadoPuzzle::BoardState& board);

// How many boosters the home screen offers on arriving at the level (one popup page each).
int BoostersUnlockingAt(const LevelMilestones& milestones, int levelIndex);

}  // namespace KelvadoLevels
