// A new player's first level through the real game executable: the guided tutorial takes only
// the box its arrow points at (taps on other boxes, the level settings and the booster bar do
// nothing), the level is won, and the first level played again runs without the tutorial.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/game/GameProcess.h"

namespace {

using nlohmann::json;
using FirstLevelRun = game_process::GameProcess;

std::string Tap(double at, int box) { return R"({"at": )" + std::to_string(at) + R"(, "tapBox": )" + std::to_string(box) + "},"; }
std::string TapObject(double at, const std::string& path) {
    return R"({"at": )" + std::to_string(at) + R"(, "tapObject": ")" + path + R"("},)";
}
std::string Dump(double at, const std::string& file) {
    return R"({"at": )" + std::to_string(at) + R"(, "dump": ")" + file + R"("},)";
}
const std::string kEnter = TapObject(3.0, "Canvas/UIController/HomePanel/LevelButton") +
                           TapObject(3.5, "Canvas/UIController/LevelPlayPopup/Card/ConfirmButton");

std::vector<std::size_t> Sizes(const json& dump) {
    std::vector<std::size_t> sizes;
    for (const auto& box : dump["board"]["boxes"]) sizes.push_back(box["colors"].size());
    return sizes;
}

// The first level: boxes [blue, red], [red], [blue, red], [blue] of three cells each.
TEST_F(FirstLevelRun, ANewPlayerIsGuidedThroughTheFirstLevelOnce) {
    const std::string first = R"({"actions": [)" + kEnter +
                              // Off-script taps: the other boxes, the level settings, a booster.
                              Tap(5.0, 1) + Tap(5.3, 3) + Tap(5.6, 2) + Tap(5.9, 1) +
                              TapObject(6.2, "Canvas/UIController/LevelPanel/SettingButton") +
                              TapObject(6.5, "Canvas/UIController/LevelPanel/BoosterBar/Container/UndoBooster/Background") +
                              Dump(7.0, dir + "/ignored.json") +
                              // The script: box 0 onto box 1, box 2 onto box 1, then the rest.
                              Tap(7.2, 0) + Tap(7.5, 3) + Tap(7.8, 1) + Dump(9.0, dir + "/first-move.json") +
                              Tap(9.2, 2) + Tap(9.5, 1) + Tap(11.0, 0) + Tap(11.3, 2) + Tap(13.0, 3) + Tap(13.3, 2) +
                              Dump(16.0, dir + "/won.json") +
                              TapObject(16.1, "Canvas/UIController/LevelCompletePanel/ContinueButton") +
                              R"({"at": 17.0, "quit": true}]})";
    ASSERT_EQ(Run(first), 0) << Stderr();
    json ignored = Read("ignored.json");
    EXPECT_EQ(Sizes(ignored), (std::vector<std::size_t>{2, 1, 2, 1})) << "an off-script tap moved blocks";
    EXPECT_EQ(ignored["pages"], json::array({"LevelPanel"})) << "an off-script tap opened a page";
    EXPECT_EQ(Sizes(Read("first-move.json")), (std::vector<std::size_t>{1, 2, 2, 1}));
    json won = Read("won.json");
    EXPECT_EQ(won["pages"], json::array({"LevelPanel", "LevelCompletePanel"}));
    EXPECT_EQ(won["prefs"]["TUTORIAL_FirstLevel"], 1);
    EXPECT_EQ(Read("end.json")["log"]["errors"], 0);

    // The first level again: every box takes taps from the start.
    SeedPrefs({{"LevelIndex", 1}});
    const std::string again = R"({"actions": [)" + kEnter + Tap(5.0, 2) + Tap(5.3, 1) + Dump(7.0, dir + "/again.json") +
                              R"({"at": 7.1, "quit": true}]})";
    ASSERT_EQ(Run(again), 0) << Stderr();
    EXPECT_EQ(Sizes(Read("again.json")), (std::vector<std::size_t>{2, 2, 1, 1}));
}

}  // namespace
