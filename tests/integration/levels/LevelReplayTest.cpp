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
// A level with a tutorial is played the way a new player meets it: the challenge intros are
// closed, and where a booster is shown for the first time it is selected and used on its free
// use. The shuffle and the recolour change the board at random, so the run stops after such a
// use with the board dumped, a solution is found for that board, and the game is run again
// from the start (the same seed and the same taps bring it to the same board) with that
// solution, up to the next such level.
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
#include "tools/levels/core/LevelSolver.h"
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
    // ... and the tutorials of the levels before it seen.
    const std::pair<const char*, int> tutorials[] = {{"TUTORIAL_FirstLevel", milestones.firstLevelTutorial},
                                                     {"TUTORIAL_SecondLevel", milestones.secondLevelTutorial},
                                                     {"TUTORIAL_InvisibleBlock", milestones.invisibleBlockIntro},
                                                     {"TUTORIAL_LockBlock", milestones.lockedBlockIntro},
                                                     {"TUTORIAL_Undo", milestones.undoUnlock},
                                                     {"TUTORIAL_Shuffle", milestones.shuffleUnlock},
                                                     {"TUTORIAL_Recolor", milestones.recolorUnlock}};
    for (const auto& [key, at] : tutorials)
        if (at != 0 && at < level) prefs.SetInt(key, 1);
    ASSERT_TRUE(prefs.Save());
}

// A solution for the board the game showed after a booster tutorial's use, with one move of
// the level's budget to spare as the stored solutions keep.
std::vector<BoxMove> SolveAfterTutorial(const KelvadoPuzzle::BoardState& board) {
    SolverOptions options;
    options.mode = SearchMode::Fast;
    if (board.counters.HasMoveLimit()) options.moveLimit = std::max(1, board.counters.movesScore - 1);
    SolveResult result = Solve(board, options);
    if (!result.Solved() && board.counters.HasMoveLimit()) {
        options.moveLimit = board.counters.movesScore;
        result = Solve(board, options);
    }
    return result.Solved() ? result.moves : std::vector<BoxMove>{};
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

    ReplayTiming timing;
    timing.moveInterval = MoveInterval();
    std::vector<TutorialReplay> afterTutorials;
    ReplayScript script;
    int status = 0;
    while (true) {
        script = MakeReplayScript(levels.value(), solutions.value(), count, timing, dir + "/won-", milestones.value(), first,
                                  AnnouncementLevels(skins.value()), afterTutorials);
        ASSERT_TRUE(script.error.empty()) << script.error;
        // Every pass starts from the same player.
        std::filesystem::remove_all(dir + "/data");
        if (first > 1) SeedPlayerAt(dir + "/data", first, milestones.value(), skins.value());
        status = Run(script.text, "--seed 1");
        if (script.pausedAt == 0) break;
        const int n = script.pausedAt;
        json dump = Read("won-tutorial-" + std::to_string(n) + ".json");
        ASSERT_FALSE(dump.is_discarded()) << "no dump after the booster tutorial of level " << n;
        ASSERT_EQ(dump["prefs"].value("TUTORIAL_" + std::string(n == milestones.value().undoUnlock      ? "Undo"
                                                                : n == milestones.value().shuffleUnlock ? "Shuffle"
                                                                                                        : "Recolor"),
                                      0),
                  1)
            << "the booster tutorial of level " << n << " did not finish";
        ASSERT_EQ(dump["gameMode"], "Playing") << "level " << n << " is not playable after its booster tutorial";
        auto level = std::find_if(levels.value().begin(), levels.value().end(), [&](const auto& l) { return l.levelIndex == n; });
        ASSERT_NE(level, levels.value().end());
        TutorialReplay replay{n, BoardFromDump(*level, dump), {}};
        replay.moves = SolveAfterTutorial(replay.board);
        ASSERT_FALSE(replay.moves.empty()) << "level " << n << " cannot be won after its booster tutorial";
        afterTutorials.push_back(std::move(replay));
    }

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
