/*
 * Checks which levels announce a skin, first for the skins that belong to the shipped level list
 * and then for a small inline list, and how a replay script handles such an announcement. Parsed
 * skins go through AnnouncementLevels to become level numbers, and MakeReplayScript takes level
 * numbers of that kind as its last argument.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tests/unit/tools/LevelBuilders.h"
#include "tools/levels/core/LevelSkins.h"
#include "tools/levels/core/ReplayScript.h"

namespace KelvadoLevels {
namespace {

TEST(LevelSkins, TheShippedListAnnouncesItsLevelSkinsAndNotTheDefault) {
    auto skins = LoadLevelSkins(SkinsPathFor(std::string(KELVADO_SOURCE_DIR) + "/assets/Resources/JsonFiles/AllLevels.json"));
    ASSERT_TRUE(skins.ok()) << skins.error();
    ASSERT_FALSE(skins.value().empty());
    EXPECT_LT(skins.value().front().level, 2) << "the default comes first";
    for (int level : AnnouncementLevels(skins.value())) EXPECT_GE(level, 2);
}

TEST(LevelSkins, SkinsOfOneLevelAreAnnouncedOnSuccessiveArrivals) {
    auto skins = ParseLevelSkins(R"({"skins":[{"id":"a","unlockType":0,"unlockValue":1},{"id":"c","unlockType":1,"unlockValue":5},
        {"id":"b","unlockType":0,"unlockValue":9},{"id":"d","unlockType":0,"unlockValue":9},{"id":"e","unlockType":0,"unlockValue":10}]})");
    ASSERT_TRUE(skins.ok());
    EXPECT_EQ(skins.value().size(), 4u) << "coin skins are left out";
    // Skins b and d both unlock at 9, so d moves to 10, which pushes e from 10 to 11. Skin a
    // unlocks at level 1 and is not announced.
    EXPECT_EQ(AnnouncementLevels(skins.value()), (std::vector<int>{9, 10, 11}));
    EXPECT_FALSE(ParseLevelSkins("[]").ok());
}

// Arriving home on a level that announces a skin and unlocks a booster: the skin's popup is
// closed before the booster is claimed.
TEST(LevelSkins, TheReplayClosesTheSkinPopupBeforeTheBoosterOffer) {
    std::vector<KelvadoPuzzle::AllItems> levels;
    std::vector<LevelSolution> solutions;
    for (int n = 1; n <= 2; ++n) {
        // Moving box 1 onto box 0 brings the three 0s together, so the single move {1, 0} wins.
        levels.push_back(KelvadoLevelsTest::MakeLevel({{3, {0, 0}}, {3, {0}}}, 0, n));
        solutions.push_back({n, {{1, 0}}});
    }
    LevelMilestones milestones;
    // The undo booster unlocks on the same level 2 that is passed as the skin announcement, so
    // both popups fall on one arrival.
    milestones.undoUnlock = 2;
    ReplayScript script = MakeReplayScript(levels, solutions, 2, {}, "won-", milestones, 1, {2});
    ASSERT_TRUE(script.error.empty()) << script.error;
    std::vector<std::string> taps;
    const nlohmann::json document = nlohmann::json::parse(script.text);
    for (const auto& action : document["actions"])
        if (action.contains("tapObject")) taps.push_back(action["tapObject"]);
    // Gives the position of the first tap whose path ends in the suffix, or taps.size() if there
    // is none.
    const auto at = [&](const std::string& suffix) {
        return std::find_if(taps.begin(), taps.end(), [&](const std::string& t) { return t.ends_with(suffix); }) - taps.begin();
    };
    ASSERT_LT(at("SkinUnlockedPopup/Card/CloseButton"), static_cast<long>(taps.size()));
    EXPECT_LT(at("SkinUnlockedPopup/Card/CloseButton"), at("UnlockBoosterPopup/Card/ClaimButton"));
}

}  // namespace
}  // namespace KelvadoLevels
