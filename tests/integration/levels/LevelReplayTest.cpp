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
// KELVADO_REPLAY_FIRST=K and KELVADO_REPLAY_LAST=L play levels K..L only (the player seeded at
// level K, its boosters already claimed), so that a long run can be split into chunks that run
// side by side; KELVADO_REPLAY_LEVELS still caps them.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Prefs.h"
#include "engine/platform/SqlitePrefsBackend.h"
#include "src/puzzle/data/LevelGoals.h"
#include "tests/e2e/game/GameProcess.h"
#include "tools/levels/core/LevelFiles.h"
#include "tools/levels/core/LevelSkins.h"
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

// A level number from the environment, or `otherwise`.
int LevelFromEnvironment(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text && *text && std::string(text) != "all" ? std::max(1, std::atoi(text)) : otherwise;
}

// A data directory whose player has reached `level`: first-run set-up done and the boosters
// of the levels before it claimed.
void SeedPlayerAt(const std::string& dataDir, int level, const LevelMilestones& milestones,
                  const std::vector<LevelSkin>& skins) {
    std::filesystem::create_directories(dataDir);
    engine::Prefs prefs = engine::Prefs::OpenFile(dataDir + "/" + engine::SqlitePrefsBackend::DefaultFileName);
    prefs.SetInt("FirstTime", 10);
    prefs.SetInt("LevelIndex", level);
    const std::pair<const char*, int> unlocks[] = {{"Unlocked_Undo", milestones.undoUnlock},
                                                   {"Unlocked_Shuffle", milestones.shuffleUnlock},
                                                   {"Unlocked_Recolor", milestones.recolorUnlock}};
    for (const auto& [key, unlock] : unlocks)
        if (unlock != 0 && unlock < level) prefs.SetInt(key, 1);
    // The skins reached on the way are the player's already, so none is announced at the start.
    json owned = json::array();
    for (const LevelSkin& skin : skins)
        if (skin.level <= level) owned.push_back(skin.id);
    prefs.SetString("BackgroundUnlocks", json{{"unlockedIds", owned}}.dump());
    ASSERT_TRUE(prefs.Save());
}

using LevelReplay = game_process::GameProcess;

TEST_F(LevelReplay, StoredSolutionsWinTheShippedLevelsInTheGame) {
    auto levels = LoadLevelList(kLevels);
    ASSERT_TRUE(levels.ok()) << levels.error();
    auto solutions = LoadSolutions(SolutionsPathFor(kLevels));
    ASSERT_TRUE(solutions.ok()) << solutions.error();
    const int available = static_cast<int>(levels.value().size());
    int count = std::min(LevelsToReplay(available), LevelFromEnvironment("KELVADO_REPLAY_LAST", available));
    const int first = LevelFromEnvironment("KELVADO_REPLAY_FIRST", 1);
    if (first > count) GTEST_SKIP() << "the levels asked for end before level " << first;

    auto milestones = LoadMilestones(MilestonesPathFor(kLevels));
    ASSERT_TRUE(milestones.ok()) << milestones.error();

    auto skins = LoadLevelSkins(SkinsPathFor(kLevels));
    ASSERT_TRUE(skins.ok()) << skins.error();
    if (first > 1) SeedPlayerAt(dir + "/data", first, milestones.value(), skins.value());

    ReplayTiming timing;
    timing.moveInterval = MoveInterval();
    ReplayScript script =
        MakeReplayScript(levels.value(), solutions.value(), count, timing, dir + "/won-", milestones.value(), first,
                         AnnouncementLevels(skins.value()));
    ASSERT_TRUE(script.error.empty()) << script.error;
    int status = Run(script.text);

    json end = Read("end.json");
    ASSERT_FALSE(end.is_discarded());
    // Each won level's dump shows the completion page over an empty board.
    for (int n = first; n <= count; ++n) {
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
