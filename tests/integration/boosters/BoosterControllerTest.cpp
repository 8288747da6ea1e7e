// The booster framework on the headless board: selection and charging, the undo, shuffle and
// recolor boosters applied through the real tap path, purchases and fly-ins.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "src/boosters/BoosterController.h"
#include "src/boosters/BoosterRecolor.h"
#include "src/boosters/BoosterStock.h"
#include "src/progression/coins/BoosterReward.h"
#include "src/progression/coins/CoinManager.h"
#include "src/puzzle/board/BlockLockController.h"
#include "src/puzzle/board/ColorSymbols.h"
#include "src/puzzle/undo/UndoManager.h"
#include "tests/integration/board/BoardHarness.h"

namespace board_test {
namespace {

using ::testing::ElementsAre;

constexpr int kRed = 0, kBlue = 1, kGreen = 2;

// Box 0 red, blue, red, blue; box 1 a blue run of two; box 2 a red top of one; box 3 empty;
// box 4 locked until three reds are cleared.
std::string ShuffleLevel() {
    return LevelJson(1, 20, {{kRed, 3}, {kBlue, 5}},
                     {{{"0", "1", "0", "1"}},
                      {{"1", "1", "-1", "-1"}},
                      {{"1", "0", "-1", "-1"}},
                      {{"-1", "-1", "-1", "-1"}},
                      {{{"2", "2", "0", "-1"}}, {{kRed, 3}}}});
}

class BoosterBoard : public ::testing::Test {
protected:
    void Start(const std::string& level, int levelIndex = 1) {
        HarnessOptions options(LevelsJson(level), levelIndex);
        options.beforeLoad = [](BoardHarness& h) { BoosterController::Install(h.app); };
        h = std::make_unique<BoardHarness>(options);
        ASSERT_TRUE(h->EnterLevel());
        ASSERT_TRUE(BoosterController::Instance);
    }
    void TearDown() override {
        h.reset();
        UndoManager::_moves.clear();
        GameManager::BlockSortOrderList.clear();
    }
    std::shared_ptr<BoosterSettings> Settings(BoosterType type) { return BoosterController::GetBoosterSettings(type); }
    void Own(BoosterType type, int stock) {
        Settings(type)->SetIsUnlocked(true);
        Settings(type)->SetSave(stock);
    }
    int Stock(BoosterType type) { return Settings(type)->Save(); }
    bool Selected(BoosterType type) {
        return BoosterController::SelectedBooster.Get() == BoosterController::GetBoosterBehavior(type);
    }

    std::unique_ptr<BoardHarness> h;
};

TEST_F(BoosterBoard, RegistersTheFourBoostersAndKeysStockByName) {
    Start(ShuffleLevel());
    ASSERT_EQ(BoosterController::ActiveBoosters.size(), 4u);
    EXPECT_EQ(BoosterController::ActiveBoosters[0]->Settings()->type, BoosterType::Undo);
    Settings(BoosterType::Undo)->SetSave(4);
    Settings(BoosterType::Recolor)->SetIsUnlocked(true);
    EXPECT_EQ(PrefManager::GetInt("Booster_Undo"), 4);
    EXPECT_EQ(PrefManager::GetInt("Unlocked_Recolor"), 1);
    PrefManager::SetInt("Unlocked_Shuffle", 2);  // only 1 reads as unlocked
    EXPECT_FALSE(Settings(BoosterType::Shuffle)->IsUnlocked());
    // Rewards grant through the framework while it runs: the grant also unlocks.
    h->app.SetService<IBoosterStock>(std::make_shared<BoosterStock>());
    Settings(BoosterType::AddBox)->SetIsUnlocked(false);
    GrantBoosters(BoosterType::AddBox, 2);
    EXPECT_EQ(Stock(BoosterType::AddBox), 2);
    EXPECT_TRUE(Settings(BoosterType::AddBox)->IsUnlocked());
}

TEST_F(BoosterBoard, TheDeveloperNextLevelJumpUnlocksTheBoostersDueThere) {
    Start(ShuffleLevel(), 6);
    ASSERT_FALSE(Settings(BoosterType::Shuffle)->IsUnlocked());
    h->objects.levelManager->NextLevelDev();  // to level 7, the shuffle's unlock level
    EXPECT_EQ(GameManager::LevelIndex(), 7);
    EXPECT_TRUE(Settings(BoosterType::Shuffle)->IsUnlocked());
    EXPECT_FALSE(Settings(BoosterType::Recolor)->IsUnlocked());
    EXPECT_EQ(Stock(BoosterType::Shuffle), 0);  // unlocked, not granted
}

TEST_F(BoosterBoard, SelectionTogglesAndSwitchesWithoutCharging) {
    Start(ShuffleLevel());
    Own(BoosterType::Shuffle, 2);
    Own(BoosterType::Recolor, 2);
    EXPECT_TRUE(BoosterController::SelectBooster(BoosterType::Shuffle));
    EXPECT_TRUE(BoosterController::GetBoosterBehavior(BoosterType::Shuffle)->IsSelected());
    EXPECT_TRUE(BoosterController::SelectBooster(BoosterType::Recolor));
    EXPECT_FALSE(BoosterController::GetBoosterBehavior(BoosterType::Shuffle)->IsSelected());
    EXPECT_TRUE(Selected(BoosterType::Recolor));
    EXPECT_FALSE(BoosterController::SelectBooster(BoosterType::Recolor));  // a second tap deselects
    EXPECT_FALSE(BoosterController::SelectedBooster);
    EXPECT_EQ(Stock(BoosterType::Shuffle), 2);
    EXPECT_EQ(Stock(BoosterType::Recolor), 2);
}

TEST_F(BoosterBoard, DimsTheBoxesAShuffleCannotChange) {
    Start(ShuffleLevel());
    Own(BoosterType::Shuffle, 1);
    BoosterController::SelectBooster(BoosterType::Shuffle);
    std::vector<int> dimmed;
    for (auto& box : GameManager::BlockSortOrderList) dimmed.push_back(box->Data().Index());
    std::sort(dimmed.begin(), dimmed.end());
    EXPECT_THAT(dimmed, ElementsAre(1, 3, 4));  // two of one colour, empty, locked
    BoosterController::SelectBooster(BoosterType::Shuffle);
    EXPECT_TRUE(GameManager::BlockSortOrderList.empty());
}

TEST_F(BoosterBoard, ShuffleTapGroupsTheBoxChargesOnceAndClearsTheUndoLog) {
    Start(ShuffleLevel());
    Own(BoosterType::Shuffle, 2);
    Own(BoosterType::Undo, 1);
    ASSERT_TRUE(h->Move(2, 2 + 1));  // red into the empty box: one move to undo
    ASSERT_EQ(UndoManager::MoveCount(), 1);
    ASSERT_TRUE(h->Move(3, 2));      // and back
    EXPECT_TRUE(BoosterController::GetBoosterBehavior(BoosterType::Undo)->IsSelectable());

    BoosterController::SelectBooster(BoosterType::Shuffle);
    GameManager::SetGameMode(GameMode::Shuffle);  // the guide popup's mode
    h->TapBox(1);                                 // dimmed: ignored
    EXPECT_TRUE(Selected(BoosterType::Shuffle));
    EXPECT_EQ(Stock(BoosterType::Shuffle), 2);

    h->TapBox(0);
    EXPECT_EQ(Stock(BoosterType::Shuffle), 1);
    EXPECT_FALSE(BoosterController::SelectedBooster);
    EXPECT_EQ(UndoManager::MoveCount(), 0);
    EXPECT_FALSE(BoosterController::GetBoosterBehavior(BoosterType::Undo)->IsSelectable());
    EXPECT_TRUE(h->Box(0).IsBusy());  // busy until the new order is in place
    ASSERT_TRUE(h->WaitIdle());
    EXPECT_THAT(h->Colors(0), ElementsAre(kRed, kRed, kBlue, kBlue));
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(h->Box(0).BlockAt(p)->Index(), h->Colors(0)[static_cast<std::size_t>(p)]);
        EXPECT_NEAR(h->Box(0).BlockAt(p)->OriginalPosition.y, CalculateStackPosition(p, 4).y, 1e-4);
    }
    EXPECT_EQ(h->Box(0).Data().NumberOfTopColorLayers(), 2);
}

TEST_F(BoosterBoard, ABoxBeingShuffledTakesNoBlocks) {
    // Box 0 red, blue, red with room for one more; box 2 a single red.
    Start(LevelJson(1, 20, {{kRed, 3}, {kBlue, 3}},
                    {{{"0", "1", "0", "-1"}},
                     {{"1", "1", "-1", "-1"}},
                     {{"0", "-1", "-1", "-1"}},
                     {{"-1", "-1", "-1", "-1"}}}));
    Own(BoosterType::Shuffle, 1);
    BoosterController::SelectBooster(BoosterType::Shuffle);
    GameManager::SetGameMode(GameMode::Shuffle);
    h->TapBox(0);
    GameManager::SetGameMode(GameMode::Playing);  // the guide popup closes at once
    ASSERT_TRUE(h->Box(0).AnimationController().IsShuffling);

    h->TapBox(2);  // its red would fit onto box 0's red top
    h->TapBox(0);  // refused like a locked box: the selection is dropped
    EXPECT_FALSE(h->objects.input->FirstBlock);
    ASSERT_TRUE(h->WaitIdle());
    EXPECT_THAT(h->Colors(2), ElementsAre(kRed));
    EXPECT_EQ(h->Box(0).totalStackChild(), 3);
    EXPECT_EQ(h->Colors(0).size(), 3u);  // the blocks and the data still agree
    EXPECT_FALSE(h->Box(0).AnimationController().IsShuffling);
}

TEST_F(BoosterBoard, UndoChargesOncePerSelectionAndEndsWithTheLog) {
    Start(ShuffleLevel());
    Own(BoosterType::Undo, 3);
    int used = 0;
    engine::ScopedConnection c = BoosterController::Used.Subscribe([&](BoosterType) { ++used; });
    ASSERT_TRUE(h->Move(2, 3));
    ASSERT_TRUE(h->Move(0, 2));
    ASSERT_TRUE(h->Move(3, 0));
    ASSERT_EQ(UndoManager::MoveCount(), 3);

    EXPECT_TRUE(BoosterController::SelectBooster(BoosterType::Undo));
    BoosterController::UseElement();
    ASSERT_TRUE(h->WaitIdle());
    EXPECT_EQ(Stock(BoosterType::Undo), 2);
    EXPECT_TRUE(Selected(BoosterType::Undo));
    BoosterController::UseElement();
    ASSERT_TRUE(h->WaitIdle());
    EXPECT_EQ(Stock(BoosterType::Undo), 2);  // the same selection charges once

    // Closing the popup ends the selection; the next selection charges again.
    BoosterController::SelectBooster(BoosterType::Undo);
    EXPECT_FALSE(BoosterController::SelectedBooster);
    BoosterController::SelectBooster(BoosterType::Undo);
    BoosterController::UseElement();  // the last move: the selection ends by itself
    ASSERT_TRUE(h->WaitIdle());
    EXPECT_EQ(Stock(BoosterType::Undo), 1);
    EXPECT_EQ(used, 2);
    EXPECT_FALSE(BoosterController::SelectedBooster);
    EXPECT_FALSE(BoosterController::GetBoosterBehavior(BoosterType::Undo)->IsSelectable());
    EXPECT_THAT(h->Colors(0), ElementsAre(kRed, kBlue, kRed, kBlue));
    EXPECT_THAT(h->Colors(2), ElementsAre(kBlue, kRed));
    EXPECT_TRUE(h->Colors(3).empty());
}

TEST_F(BoosterBoard, UndoWaitsWhileTheNewestMoveIsStillResolving) {
    Start(ShuffleLevel());
    Own(BoosterType::Undo, 2);
    h->TapBox(2);
    h->TapBox(3);  // the red is still flying
    ASSERT_EQ(UndoManager::MoveCount(), 1);
    BoosterController::SelectBooster(BoosterType::Undo);
    BoosterController::UseElement();
    EXPECT_EQ(Stock(BoosterType::Undo), 2);
    EXPECT_EQ(UndoManager::MoveCount(), 1);
    EXPECT_TRUE(Selected(BoosterType::Undo));
    ASSERT_TRUE(h->WaitIdle());
    BoosterController::UseElement();
    ASSERT_TRUE(h->WaitIdle());
    EXPECT_EQ(Stock(BoosterType::Undo), 1);
    EXPECT_THAT(h->Colors(2), ElementsAre(kBlue, kRed));
}

TEST_F(BoosterBoard, AddBoxIsChargedAndChangesNothing) {
    Start(ShuffleLevel());
    Own(BoosterType::AddBox, 2);
    EXPECT_FALSE(BoosterController::GetBoosterBehavior(BoosterType::AddBox)->IsActive());
    BoosterController::SelectBooster(BoosterType::AddBox);
    BoosterController::ApplyToElement(nullptr);
    EXPECT_EQ(Stock(BoosterType::AddBox), 1);
    EXPECT_THAT(h->Colors(0), ElementsAre(kRed, kBlue, kRed, kBlue));
}

TEST_F(BoosterBoard, RecolorTurnsOneColourIntoAnotherEverywhere) {
    Start(ShuffleLevel());
    Own(BoosterType::Recolor, 1);
    std::map<int, int> before = *LevelManager::ColorIndexWithCount;
    BoosterController::SelectBooster(BoosterType::Recolor);
    BoosterController::ApplyToElement(nullptr);
    EXPECT_EQ(Stock(BoosterType::Recolor), 0);
    EXPECT_FALSE(BoosterController::SelectedBooster);
    h->Step(60);
    ASSERT_TRUE(h->WaitIdle());
    // Exactly one colour is gone from the tally and from every box, blocks following the data.
    std::map<int, int>& after = *LevelManager::ColorIndexWithCount;
    int gone = -1;
    for (auto& [color, count] : before)
        if (count > 0 && after[color] == 0) gone = color;
    ASSERT_NE(gone, -1);
    for (int b = 0; b < h->BoxCount(); ++b) {
        const auto& colors = h->Box(b).Data().BlockColorsIndex();
        EXPECT_EQ(std::count(colors.begin(), colors.end(), gone), 0);
        for (int p = 0; p < h->Box(b).totalStackChild(); ++p)
            EXPECT_EQ(h->Box(b).BlockAt(p)->Index(), colors[static_cast<std::size_t>(p)]);
    }
    // The lock follows a recoloured red.
    int objective = h->Box(4).Data().LockedObjectives()[0].objective;
    if (gone == kRed) EXPECT_NE(objective, kRed);
    else EXPECT_EQ(objective, kRed);
}

// With colour symbols on, every shown block carries its own colour's mark, whatever a recolour
// or a shuffle has done to it; hidden blocks carry none.
TEST_F(BoosterBoard, ColourSymbolsStayWithTheirBlocksThroughARecolourAndAShuffle) {
    HarnessOptions options(LevelsJson(ShuffleLevel()), 1);
    options.beforeLoad = [](BoardHarness& harness) {
        BoosterController::Install(harness.app);
        ColorSymbols::SetEnabled(true);
    };
    h = std::make_unique<BoardHarness>(options);
    ASSERT_TRUE(h->EnterLevel());
    auto expectMarksMatch = [&](const char* after) {
        int shown = 0;
        for (int b = 0; b < h->BoxCount(); ++b)
            for (int p = 0; p < h->Box(b).totalStackChild(); ++p) {
                BlockStackController* block = h->Box(b).BlockAt(p);
                ASSERT_TRUE(block && block->symbolSprite) << after;
                const bool visible = block->symbolSprite->gameObject().activeSelf();
                EXPECT_EQ(visible, !block->IsInvisible()) << after << ": box " << b << " block " << p;
                if (!visible) continue;
                ++shown;
                EXPECT_TRUE(block->symbolSprite->sprite() == ColorSymbols::SpriteOf(block->Index()))
                    << after << ": box " << b << " block " << p << " shows another colour's mark";
            }
        EXPECT_GT(shown, 0) << after;
    };
    expectMarksMatch("the start");

    Own(BoosterType::Recolor, 1);
    BoosterController::SelectBooster(BoosterType::Recolor);
    BoosterController::ApplyToElement(nullptr);
    h->Step(60);
    ASSERT_TRUE(h->WaitIdle());
    expectMarksMatch("the recolour");

    Own(BoosterType::Shuffle, 1);
    BoosterController::SelectBooster(BoosterType::Shuffle);
    GameManager::SetGameMode(GameMode::Shuffle);
    for (int b = 0; b < h->BoxCount() && BoosterController::SelectedBooster; ++b) h->TapBox(b);
    ASSERT_EQ(Stock(BoosterType::Shuffle), 0) << "no box took the shuffle";
    ASSERT_TRUE(h->WaitIdle());
    expectMarksMatch("the shuffle");
}

TEST_F(BoosterBoard, LockObjectivesFollowTheRecolour) {
    Start(ShuffleLevel());
    BoosterRecolorBehavior::UpdateLockedObjectives(kRed, kGreen);
    ASSERT_EQ(h->Box(4).Data().LockedObjectives().size(), 1u);
    EXPECT_EQ(h->Box(4).Data().LockedObjectives()[0].objective, kGreen);
    EXPECT_EQ(h->Box(4).Data().LockedObjectives()[0].count, 3);
}

TEST_F(BoosterBoard, PurchaseWithExactlyEnoughCoinsFliesInOneByOne) {
    Start(ShuffleLevel());
    auto settings = Settings(BoosterType::Shuffle);
    Own(BoosterType::Shuffle, 0);
    CoinManager::SetGoldCoin(settings->coins);
    ASSERT_TRUE(BoosterController::Instance->PurchaseBooster(BoosterType::Shuffle));
    EXPECT_EQ(CoinManager::GoldCoin(), 0);
    EXPECT_EQ(Stock(BoosterType::Shuffle), 0);  // the stock rises as the icons arrive
    // Icon i pops in 0.1 + 0.15 i seconds after the tap, over 0.5 s, then flies for 0.2 s.
    double start = h->app.time().time();
    for (int i = 0; i < settings->noOfBuy; ++i) {
        ASSERT_TRUE(h->StepUntil([&] { return Stock(BoosterType::Shuffle) > i; }, 200));
        EXPECT_NEAR(h->app.time().time() - start, BoosterController::IconDelay(i) + 0.7, 0.05) << "icon " << i;
        EXPECT_EQ(Stock(BoosterType::Shuffle), i + 1);
    }
    EXPECT_EQ(Stock(BoosterType::Shuffle), settings->noOfBuy);
    h->Step(2);
    EXPECT_EQ(BoosterController::Instance->RunningFlyIns(), 0);

    EXPECT_FALSE(BoosterController::Instance->PurchaseBooster(BoosterType::Shuffle));  // no coins left
    EXPECT_EQ(Stock(BoosterType::Shuffle), settings->noOfBuy);
}

TEST_F(BoosterBoard, FlyInCutShortCreditsTheRest) {
    Start(ShuffleLevel());
    auto settings = Settings(BoosterType::Undo);
    Own(BoosterType::Undo, 1);
    BoosterController::Instance->ShowBoosterClaimAnimation(BoosterType::Undo);
    h->Step(48);  // 0.8 s: the first icon has arrived, the others are still flying
    int mid = Stock(BoosterType::Undo);
    EXPECT_GT(mid, 1);
    EXPECT_LT(mid, 1 + settings->noOfClaim);
    h->app.Shutdown();  // the scene goes away mid-flight
    EXPECT_EQ(PrefManager::GetInt("Booster_Undo"), 1 + settings->noOfClaim);
}

TEST_F(BoosterBoard, GrantUnlocksALockedBooster) {
    Start(ShuffleLevel());
    std::vector<BoosterType> unlocked;
    engine::ScopedConnection c = BoosterController::OnPurchaseBooster.Subscribe([&](BoosterType t) { unlocked.push_back(t); });
    BoosterController::IncrementBooster(BoosterType::Recolor, 2);
    BoosterController::IncrementBooster(BoosterType::Recolor, 1);
    EXPECT_THAT(unlocked, ElementsAre(BoosterType::Recolor));
    EXPECT_EQ(Stock(BoosterType::Recolor), 3);
    EXPECT_TRUE(Settings(BoosterType::Recolor)->IsUnlocked());

    // A large grant (server amounts are outside input) stops at the largest stock.
    Own(BoosterType::Undo, std::numeric_limits<int>::max() - 1);
    BoosterController::IncrementBooster(BoosterType::Undo, 5);
    EXPECT_EQ(Stock(BoosterType::Undo), std::numeric_limits<int>::max());
}

TEST_F(BoosterBoard, UnlockedNotificationsComeInDatabaseOrder) {
    Start(ShuffleLevel());
    for (BoosterType type : kAllBoosterTypes) Own(type, 1);
    std::vector<BoosterType> notified;
    engine::ScopedConnection c = BoosterController::Unlocked.Subscribe([&](BoosterType t) { notified.push_back(t); });
    BoosterController::Instance->ShowUnlockedTutorials();
    EXPECT_TRUE(notified.empty());  // one frame later
    h->Step(2);
    // The first unlocked tutorial runs and the rest queue, so the bar's order decides.
    EXPECT_THAT(notified, ElementsAre(BoosterType::Undo, BoosterType::Shuffle, BoosterType::Recolor, BoosterType::AddBox));
}

}  // namespace
}  // namespace board_test
