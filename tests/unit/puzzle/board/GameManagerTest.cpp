// The game manager's start, its persisted counters and palettes, and the level manager's
// colour counts and stuck-board test.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/integration/board/BoardHarness.h"

namespace board_test {
namespace {

TEST(GameManager, EveryStartShowsTheHomeScreenWhateverWasStored) {
    // The hook stores the flag before the game manager starts, as if the last run had ended inside
    // a level.
    BoardHarness h(BeforeLoad([](BoardHarness&) { PrefManager::SetBool("IsLevelScreen", true); }));
    EXPECT_FALSE(GameManager::IsLevelScreen());
    // The fallback of -1 tells a stored 0 from a missing key, so this shows that the start wrote
    // the flag back.
    EXPECT_EQ(PrefManager::GetInt("IsLevelScreen", -1), 0);
    ASSERT_FALSE(h.pages->shown.empty());
    EXPECT_EQ(h.pages->shown.front(), "HomePanel");
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Pause);
    EXPECT_EQ(GameManager::LevelIndex(), 1);
    EXPECT_EQ(GameManager::Instance.Get(), h.objects.gameManager);
}

TEST(GameManager, SettingAGoalResetsItsScoreAndRaisesTheEventOnce) {
    BoardHarness h;
    int raised = 0;
    engine::ScopedConnection c = EventManager::UpdateBlockScore.Subscribe([&] { ++raised; });
    GameManager::SetBlockGoalScore(12);
    EXPECT_EQ(PrefManager::GetInt("BlockGoalScore"), 12);
    // The score counts down from the goal, so a new goal of 12 sets it to 12 as well.
    EXPECT_EQ(PrefManager::GetInt("BlockScore"), 12);
    EXPECT_EQ(raised, 1);
}

TEST(GameManager, UnknownPaletteIdIsLoggedAndKeepsThePalette) {
    BoardHarness h;
    std::size_t colours = h.objects.gameManager->CurrentColorPalette().colorDataList.size();
    // Without a loaded palette the comparison of sizes at the end would prove nothing.
    ASSERT_GE(colours, 6u);
    engine::LogCapture log;
    h.objects.gameManager->SetColorPalette(99);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Palette ID not found: 99"));
    EXPECT_EQ(h.objects.gameManager->CurrentColorPalette().colorDataList.size(), colours);
}

TEST(LevelManager, ColourCountsClampAtZeroAndIgnoreUnknownColours) {
    BoardHarness h;
    LevelManager::SetColorIndexes(std::make_shared<std::map<int, int>>(std::map<int, int>{{5, 3}}));
    // 3 - 4 would be -1; the count stops at 0.
    LevelManager::UpdateColorIndexWithCount(5, -4);
    EXPECT_EQ((*LevelManager::ColorIndexWithCount)[5], 0);
    LevelManager::UpdateColorIndexWithCount(6, -1);
    // Looked up with count, because operator[] would insert the missing colour and hide the
    // result.
    EXPECT_EQ(LevelManager::ColorIndexWithCount->count(6), 0u);
    // A colour that was clamped to 0 stays in the map and can rise again: 0 + 2 = 2.
    LevelManager::UpdateColorIndexWithCount(5, 2);
    EXPECT_EQ((*LevelManager::ColorIndexWithCount)[5], 2);
}

TEST(LevelManager, AnEmptyBoxAlwaysCountsAsAPossibleMove) {
    // Cells are listed from the bottom up, so the top colours are 1 and 0 and do not match. All
    // three boxes are locked, the empty one too, which leaves the empty box as the reason for a
    // possible move.
    std::string level = LevelJson(1, 0, {{0, 3}, {1, 3}},
                                  {{{"0", "1"}, {{0, 1}}}, {{"1", "0"}, {{1, 1}}}, {{"-1", "-1"}, {{0, 1}}}});
    {
        // The inner scope destroys this harness before the next one is built, since both work on
        // the same static managers.
        BoardHarness h(HarnessOptions(LevelsJson(level)));
        ASSERT_TRUE(h.EnterLevel());
        EXPECT_TRUE(h.objects.levelManager->IsMatchAvailable());
    }
    // Two full boxes with the same top colour count too (free room is not looked at).
    std::string full = LevelJson(1, 0, {{0, 2}, {1, 2}}, {{{"1", "0"}}, {{"1", "0"}}});
    BoardHarness g(HarnessOptions(LevelsJson(full)));
    ASSERT_TRUE(g.EnterLevel());
    EXPECT_TRUE(g.objects.levelManager->IsMatchAvailable());
    // With box 1 locked a single open box is left, so its top colour has no partner.
    g.Box(1).Data().SetLocked(true);
    EXPECT_FALSE(g.objects.levelManager->IsMatchAvailable());
}

TEST(LevelManager, PreviousLevelOnLevelOneChangesNothing) {
    BoardHarness h;
    h.objects.levelManager->PrevLevelDev();
    h.Step(2);
    EXPECT_EQ(GameManager::LevelIndex(), 1);
    // No board is built either, so the refused step back does not start a level.
    EXPECT_EQ(h.BoxCount(), 0);
}

}  // namespace
}  // namespace board_test
