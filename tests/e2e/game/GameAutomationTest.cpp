// Runs the real game executable headless with a fixed frame time and a script, and reads the
// state dumps it writes: the home screen after start-up, and the level screen after tapping
// play on the home screen and in the level preview.

#include "tests/e2e/game/GameProcess.h"

namespace {

using nlohmann::json;
using GameRun = game_process::GameProcess;

// The first button with the path decides. A path that is not in the dump gives false even when
// active is false, so a missing button cannot pass for an inactive one.
bool HasButton(const json& dump, const std::string& path, bool active) {
    for (const json& b : dump["buttons"])
        if (b["path"] == path) return b["active"] == active;
    return false;
}

TEST_F(GameRun, StartsOnTheHomeScreenAndPlayOpensTheLevel) {
    // Each dump is taken before the next tap, and the gap after a tap, such as 3.1 to 3.6, leaves
    // the page time to open.
    const std::string script = R"({"actions": [
        {"at": 1.0, "dump": ")" + dir + R"(/loading.json"},
        {"at": 3.0, "dump": ")" + dir + R"(/home.json"},
        {"at": 3.1, "tapObject": "Canvas/UIController/HomePanel/LevelButton"},
        {"at": 3.6, "dump": ")" + dir + R"(/preview.json"},
        {"at": 3.7, "tapObject": "Canvas/UIController/LevelPlayPopup/Card/ConfirmButton"},
        {"at": 5.0, "screenshot": ")" + dir + R"(/level.png"},
        {"at": 5.1, "quit": true}]})";
    ASSERT_EQ(Run(script), 0) << Stderr();

    // At 1.0 the game is still in its first scene, before a page has opened.
    json loading = Read("loading.json");
    EXPECT_EQ(loading["scene"], "Init");
    EXPECT_EQ(loading["pages"], json::array());

    json home = Read("home.json");
    // Read gives a discarded value for a missing or broken file; stopping here reports that
    // plainly, before the lookups below index into it.
    ASSERT_FALSE(home.is_discarded());
    EXPECT_EQ(home["scene"], "Game");
    EXPECT_EQ(home["pages"], json::array({"HomePanel"}));
    EXPECT_EQ(home["history"], json::array({"HomePanel"}));
    EXPECT_EQ(home["gameMode"], "Pause");
    EXPECT_EQ(home["prefs"]["FirstTime"], 10);
    EXPECT_EQ(home["prefs"]["IsLevelScreen"], 0);
    EXPECT_TRUE(HasButton(home, "Canvas/UIController/HomePanel/LevelButton", true));

    json preview = Read("preview.json");
    EXPECT_EQ(preview["pages"], json::array({"HomePanel", "LevelPlayPopup"}));

    // The run writes end.json itself through its dump-state option, so it holds the state at the
    // quit and needs no dump action.
    json end = Read("end.json");
    EXPECT_EQ(end["scene"], "Game");
    EXPECT_EQ(end["pages"], json::array({"LevelPanel"}));
    // The preview popup was among the open pages but leaves no entry in the history, which holds
    // only the two panels.
    EXPECT_EQ(end["history"], json::array({"HomePanel", "LevelPanel"}));
    EXPECT_EQ(end["gameMode"], "Playing");
    EXPECT_EQ(end["prefs"]["IsLevelScreen"], 1);
    EXPECT_FALSE(end["board"]["boxes"].empty());
    EXPECT_EQ(end["log"]["errors"], 0) << end["log"].dump(2);
    // Only the screenshot's existence is checked, not its pixels.
    EXPECT_TRUE(std::filesystem::exists(dir + "/level.png"));
}

TEST_F(GameRun, BackOnTheLevelAsksToQuitAndQuittingCountsAsFailed) {
    // The preferences must be written before Run, because the game reads them from its data
    // directory.
    SeedPrefs({{"FirstTime", 10}, {"TUTORIAL_FirstLevel", 1}});  // back is ignored during the tutorial
    const std::string script = R"({"actions": [
        {"at": 3.0, "tapObject": "Canvas/UIController/HomePanel/LevelButton"},
        {"at": 3.5, "tapObject": "Canvas/UIController/LevelPlayPopup/Card/ConfirmButton"},
        {"at": 4.5, "key": "back"},
        {"at": 5.0, "dump": ")" + dir + R"(/quit.json"},
        {"at": 5.1, "tapObject": "Canvas/UIController/QuitLevelPopup/Card/ConfirmButton"},
        {"at": 5.6, "dump": ")" + dir + R"(/failed.json"},
        {"at": 5.7, "tapObject": "Canvas/UIController/LevelFailedPopup/Card/CloseButton"},
        {"at": 6.5, "quit": true}]})";
    ASSERT_EQ(Run(script), 0) << Stderr();
    // The level panel stays open beneath both popups: confirming the quit swaps one popup for the
    // other, and only closing the second leads home.
    EXPECT_EQ(Read("quit.json")["pages"], json::array({"LevelPanel", "QuitLevelPopup"}));
    EXPECT_EQ(Read("failed.json")["pages"], json::array({"LevelPanel", "LevelFailedPopup"}));
    json end = Read("end.json");
    EXPECT_EQ(end["pages"], json::array({"HomePanel"}));
    EXPECT_EQ(end["prefs"]["IsLevelScreen"], 0);
}

// The first shipped level: boxes [blue, red], [red], [blue, red], [blue] of capacity 3.
TEST_F(GameRun, WinningTheFirstLevelReturnsHomeOnTheNextLevel) {
    // The last colour listed is the top one. Red from box 0 and then from box 2 goes onto box 1,
    // making three reds; that leaves a single blue in boxes 0, 2 and 3, and boxes 0 and 3 then go
    // onto box 2 for three blues. No preferences are seeded, so the guided tutorial is running and
    // the first taps have to follow its order.
    const std::string script = R"({"actions": [
        {"at": 3.0, "tapObject": "Canvas/UIController/HomePanel/LevelButton"},
        {"at": 3.5, "tapObject": "Canvas/UIController/LevelPlayPopup/Card/ConfirmButton"},
        {"at": 5.0, "tapBox": 0}, {"at": 5.3, "tapBox": 1},
        {"at": 7.0, "tapBox": 2}, {"at": 7.3, "tapBox": 1},
        {"at": 9.0, "tapBox": 0}, {"at": 9.3, "tapBox": 2},
        {"at": 11.0, "tapBox": 3}, {"at": 11.3, "tapBox": 2},
        {"at": 14.0, "dump": ")" + dir + R"(/won.json"},
        {"at": 14.1, "tapObject": "Canvas/UIController/LevelCompletePanel/ContinueButton"},
        {"at": 15.0, "quit": true}]})";
    ASSERT_EQ(Run(script), 0) << Stderr();
    json won = Read("won.json");
    EXPECT_EQ(won["pages"], json::array({"LevelPanel", "LevelCompletePanel"}));
    // A box filled with one colour is emptied, so a won board has no blocks left in any box.
    for (const json& box : won["board"]["boxes"]) EXPECT_TRUE(box["colors"].empty()) << box.dump();
    json end = Read("end.json");
    EXPECT_EQ(end["pages"], json::array({"HomePanel"}));
    // A new player starts on level 1, so one win moves the index to 2.
    EXPECT_EQ(end["prefs"]["LevelIndex"], 2);
    EXPECT_EQ(end["log"]["errors"], 0) << end["log"].dump(2);
}

TEST_F(GameRun, ABadScriptIsRefusedWithItsReason) {
    // The action number in a reason counts from zero: in the second script the dump is valid and
    // the quit after it is action 1.
    const struct {
        const char* script;
        const char* reason;
    } cases[] = {
        {R"({"actions": [{"at": 1, "fly": true}]})", "action 0: no known action"},
        {R"({"actions": [{"at": 1, "dump": "x.json"}, {"at": 2, "quit": false}]})", "action 1: \"quit\" must be true"},
    };
    for (const auto& c : cases) {
        // A refused script ends the game with status 2. Each run overwrites the error file, so the
        // reason looked up next comes from this run, and EXPECT lets the other case run even if
        // this one fails.
        EXPECT_EQ(Run(c.script), 2) << c.script;
        EXPECT_NE(Stderr().find(c.reason), std::string::npos) << c.script << "\n" << Stderr();
    }
}

}  // namespace
