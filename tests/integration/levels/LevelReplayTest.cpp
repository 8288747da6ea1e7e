// Plays the stored solutions of the shipped levels through the real game executable, many
// levels in one headless run: per level the home screen's level button, Play, the solution's
// box taps, and Continue after the win. The taps are spaced by what each move does on the
// board (a plain move, a clear, a cascade) so that every animation has ended before the next
// move starts. The run ends on the home screen of the level after the last one played.
//
// Every shipped level is played by default (under a minute of a debug build: the headless game
// draws only for screenshots); KELVADO_REPLAY_LEVELS=N plays levels 1..N for a quicker look, and
// KELVADO_REPLAY_MOVE_INTERVAL=S starts each move S seconds after the one before (a steady
// player's pace, which lands the last clear at other moments of the goal ticks).

#include <algorithm>
#include <cstdlib>
#include <string>

#include "src/puzzle/data/LevelGoals.h"
#include "tests/e2e/game/GameProcess.h"
#include "tools/levels/core/LevelFiles.h"
#include "tools/levels/core/ReplayScript.h"

namespace {

using nlohmann::json;
using namespace KelvadoLevels;

const std::string kLevels = std::string(KELVADO_SOURCE_DIR) + "/assets/Resources/JsonFiles/AllLevels.json";

int LevelsToReplay(int available) {
    const char* text = std::getenv("KELVADO_REPLAY_LEVELS");
    if (!text || !*text || std::string(text) == "all") return available;
    return std::clamp(std::atoi(text), 1, available);
}

// Seconds between move starts; 0 (the default) spaces the moves by what they do.
double MoveInterval() {
    const char* text = std::getenv("KELVADO_REPLAY_MOVE_INTERVAL");
    return text && *text ? std::max(0.0, std::atof(text)) : 0.0;
}

using LevelReplay = game_process::GameProcess;

TEST_F(LevelReplay, StoredSolutionsWinTheShippedLevelsInTheGame) {
    auto levels = LoadLevelList(kLevels);
    ASSERT_TRUE(levels.ok()) << levels.error();
    auto solutions = LoadSolutions(SolutionsPathFor(kLevels));
    ASSERT_TRUE(solutions.ok()) << solutions.error();
    int count = LevelsToReplay(static_cast<int>(levels.value().size()));

    auto milestones = LoadMilestones(MilestonesPathFor(kLevels));
    ASSERT_TRUE(milestones.ok()) << milestones.error();

    ReplayTiming timing;
    timing.moveInterval = MoveInterval();
    ReplayScript script = MakeReplayScript(levels.value(), solutions.value(), count, timing, dir + "/won-", milestones.value());
    ASSERT_TRUE(script.error.empty()) << script.error;
    int status = Run(script.text);

    json end = Read("end.json");
    ASSERT_FALSE(end.is_discarded());
    // Each won level's dump shows the completion page over an empty board.
    for (int n = 1; n <= count; ++n) {
        json won = Read("won-" + std::to_string(n) + ".json");
        ASSERT_FALSE(won.is_discarded()) << "no dump after level " << n;
        EXPECT_EQ(won["pages"], json::array({"LevelPanel", "LevelCompletePanel"})) << "level " << n << " was not won";
        EXPECT_EQ(won["prefs"]["LevelIndex"], n + 1) << "level " << n;
        if (won["prefs"]["LevelIndex"] != n + 1) break;  // the levels after it are off script
    }
    EXPECT_EQ(end["prefs"]["LevelIndex"], count + 1);
    // Each booster reached was offered on its unlock level's arrival home and claimed.
    const std::pair<const char*, int> unlocks[] = {{"Unlocked_Undo", milestones.value().undoUnlock},
                                                   {"Unlocked_Shuffle", milestones.value().shuffleUnlock},
                                                   {"Unlocked_Recolor", milestones.value().recolorUnlock}};
    for (const auto& [key, level] : unlocks) {
        if (level == 0 || level > count + 1) continue;
        EXPECT_EQ(end["prefs"].value(key, 0), 1) << key;
    }
    EXPECT_EQ(end["pages"], json::array({"HomePanel"}));
    EXPECT_EQ(end["log"]["errors"], 0) << end["log"].dump(2);
    EXPECT_EQ(status, 0) << "the game did not exit cleanly";
}

}  // namespace
