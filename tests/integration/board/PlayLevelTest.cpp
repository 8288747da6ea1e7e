// Plays levels on the headless board through the real input path: taps at the screen points of
// the box colliders, frames stepped with a fixed frame time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/puzzle/board/BlockLockController.h"
#include "src/puzzle/board/GoalBox.h"
#include "src/puzzle/level/BoardBoosters.h"
#include "tests/integration/board/BoardHarness.h"

namespace board_test {
namespace {

using ::testing::ElementsAre;

TEST(PlayLevel, FirstShippedLevelIsWonByTapsAndAdvancesTheLevel) {
    BoardHarness h;
    int opened = 0;
    engine::ScopedConnection c = EventManager::OpenLevelComplete.Subscribe([&opened] { ++opened; });
    ASSERT_TRUE(h.EnterLevel());
    // Start on the home screen; entering the level swaps it for the level panel.
    EXPECT_THAT(h.pages->shown, ElementsAre("HomePanel", "HomePanel", "LevelPanel"));
    ASSERT_EQ(h.BoxCount(), 4);
    EXPECT_EQ(GameManager::BlockGoalScore(), 6);
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Playing);

    // The first-level script: A onto A, A onto A (clears), then the Bs.
    EXPECT_EQ(h.SoundCount("levelStartGameBoardEnter"), 1);
    ASSERT_TRUE(h.Move(0, 1));
    EXPECT_EQ(h.SoundCount("blockMove"), 1);
    EXPECT_THAT(h.Colors(1), ElementsAre(0, 0));
    ASSERT_TRUE(h.Move(2, 1));
    EXPECT_TRUE(h.Colors(1).empty());
    EXPECT_EQ(h.SoundCount("blockMatch"), 1);
    EXPECT_EQ(GameManager::BlockScore(), 3);
    ASSERT_TRUE(h.Move(0, 3));
    ASSERT_TRUE(h.Move(2, 3));
    EXPECT_TRUE(h.Colors(3).empty());
    EXPECT_EQ(GameManager::BlockScore(), 0);
    EXPECT_EQ(GameManager::MovesScore(), -4);  // no move limit: the counter runs below zero

    ASSERT_TRUE(h.StepUntil([&] { return opened > 0; }, 300));
    EXPECT_EQ(GameManager::LevelIndex(), 2);
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Pause);  // the win page paused the board
    EXPECT_EQ(h.pages->Count("LevelCompletePanel"), 1);
    h.Step(120);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(GameManager::LevelIndex(), 2);
    // Every cleared block ended deactivated in its box's destroyed container.
    for (int i = 0; i < h.BoxCount(); ++i) EXPECT_EQ(h.Box(i).totalStackChild(), 0);
}

TEST(PlayLevel, OneMovePerTransferWhateverItsSize) {
    // Box 0 holds a run of three 1s; box 1 has one free cell on a 1; box 2 is empty.
    std::string level = LevelJson(1, 10, {{0, 3}, {1, 6}},
                                  {{{"0", "1", "1", "1"}}, {{"0", "0", "1", "-1"}}, {{"-1", "-1", "-1", "-1"}},
                                   {{"1", "-1", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());

    ASSERT_TRUE(h.Move(0, 1));  // only one fits: two stay and sink back
    EXPECT_THAT(h.Colors(1), ElementsAre(0, 0, 1, 1));
    EXPECT_THAT(h.Colors(0), ElementsAre(0, 1, 1));
    EXPECT_EQ(GameManager::MovesScore(), 9);
    EXPECT_EQ(h.Box(0).TransferController().NumberOfColorsToTransfer, 1);
    h.Step(30);  // the two that stayed sink back over 0.3 s
    for (int p = 1; p < 3; ++p)
        EXPECT_NEAR(h.Box(0).BlockAt(p)->transform().localPosition().y, h.Box(0).BlockAt(p)->OriginalPosition.y, 1e-4);

    ASSERT_TRUE(h.Move(0, 2));  // the whole run of two moves
    EXPECT_THAT(h.Colors(2), ElementsAre(1, 1));
    EXPECT_EQ(GameManager::MovesScore(), 8);
    // Block objects follow the colours, child i on cell i of its box.
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(h.Box(2).BlockAt(p)->Index(), 1);
        EXPECT_NEAR(h.Box(2).BlockAt(p)->transform().localPosition().y, CalculateStackPosition(p, 4).y, 1e-4);
    }
}

TEST(PlayLevel, TappingTheSelectionAFullOrALockedBoxCancelsAndAnotherColourReselects) {
    std::string level = LevelJson(1, 0, {{0, 3}, {1, 6}},
                                  {{{"1", "1", "1"}}, {{"0", "0", "0"}}, {{"1", "-1", "-1"}, {{0, 3}}},
                                   {{"1", "1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    auto* input = h.objects.input;

    h.TapBox(3);
    EXPECT_EQ(input->FirstBlock.Get(), &h.Box(3));
    h.TapBox(3);
    EXPECT_FALSE(input->FirstBlock);
    h.TapBox(3);
    h.TapBox(1);  // full
    EXPECT_FALSE(input->FirstBlock);
    h.TapBox(3);
    h.TapBox(2);  // locked
    EXPECT_FALSE(input->FirstBlock);
    h.TapBox(2);  // a locked box is never selected
    EXPECT_FALSE(input->FirstBlock);
    h.Step(30);
    EXPECT_THAT(h.Colors(3), ElementsAre(1, 1));
    EXPECT_EQ(GameManager::MovesScore(), 0);
}

TEST(PlayLevel, ClearedRunCascadesWhenTheBlocksAboveCloseUp) {
    // [2, 1, 1, 1, 2] receives a 2: the 1s clear, the three 2s close up and clear as well.
    std::string level = LevelJson(1, 0, {{1, 3}, {2, 3}, {0, 3}},
                                  {{{"2", "1", "1", "1", "2", "-1"}}, {{"0", "0", "2", "-1", "-1", "-1"}},
                                   {{"0", "-1", "-1", "-1", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    ASSERT_TRUE(h.Move(1, 0));
    EXPECT_TRUE(h.Colors(0).empty());
    EXPECT_EQ(h.Box(0).totalStackChild(), 0);
    EXPECT_EQ(GameManager::BlockScore(), 3);
    EXPECT_EQ((*LevelManager::ColorIndexWithCount)[1], 0);
    EXPECT_EQ((*LevelManager::ColorIndexWithCount)[2], 0);
    EXPECT_EQ((*LevelManager::ColorIndexWithCount)[0], 3);
    EXPECT_FALSE(h.Box(0).IsBusy());
}

TEST(PlayLevel, HiddenBlocksShowWhenTheyReachTheTopAndCountAsRevealedWhenCleared) {
    // Box 0: a hidden 0 under two 1s. Box 2: a hidden 1 between 1s that clears with them.
    std::string level = LevelJson(1, 0, {{0, 3}, {1, 6}},
                                  {{{"0h", "1", "1", "-1"}}, {{"-1", "-1", "-1", "-1"}}, {{"1", "1h", "-1", "-1"}},
                                   {{"0", "0", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    EXPECT_EQ(GameManager::InvisibleGoalScore(), 2);
    EXPECT_TRUE(h.Box(0).BlockAt(0)->IsInvisible());

    ASSERT_TRUE(h.Move(0, 1));
    EXPECT_FALSE(h.Box(0).BlockAt(0)->IsInvisible());
    EXPECT_EQ(GameManager::InvisibleScore(), 1);
    EXPECT_FALSE(h.Box(0).Data().State().IsHidden(0));

    ASSERT_TRUE(h.Move(1, 2));  // 1, 1(hidden), 1, 1 clears as one group of four
    EXPECT_TRUE(h.Colors(2).empty());
    EXPECT_EQ(GameManager::InvisibleScore(), 0);
    EXPECT_EQ(GameManager::BlockScore(), 5);
}


TEST(PlayLevel, ClearingAHiddenBlockBelowTheTopLeavesTheCoversAboveItOnTheBoxModel) {
    // Box 0 receives a 3: the 1s under the hidden 0 clear (their hidden 1 with them), and the
    // hidden 0 that closes down onto position 0 must still read as covered.
    std::string level = LevelJson(1, 0, {{0, 3}, {1, 3}, {3, 2}},
                                  {{{"1h", "1", "1", "0h", "3", "-1"}}, {{"3", "-1", "-1", "-1", "-1", "-1"}},
                                   {{"0", "0", "-1", "-1", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    ASSERT_TRUE(h.Move(1, 0));
    EXPECT_THAT(h.Colors(0), ElementsAre(0, 3, 3));
    EXPECT_EQ(GameManager::InvisibleScore(), 1);
    ASSERT_TRUE(h.Box(0).BlockAt(0)->IsInvisible());
    EXPECT_TRUE(h.Box(0).Data().State().IsHidden(0));
    EXPECT_EQ(h.Box(0).Data().State().HiddenCount(), 1);
}
TEST(PlayLevel, ReceiverRevealsItsNewTopRunOnceItsMatchesAreResolved) {
    std::string level = LevelJson(1, 0, {{0, 1}, {1, 3}}, {{{"0h", "1", "1", "-1"}}, {{"1", "-1", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    ASSERT_TRUE(h.Move(1, 0));
    EXPECT_THAT(h.Colors(0), ElementsAre(0));
    EXPECT_FALSE(h.Box(0).BlockAt(0)->IsInvisible());
    EXPECT_EQ(GameManager::InvisibleScore(), 0);
}

TEST(PlayLevel, LockOpensAfterItsObjectiveTicksAndIsCountedOnce) {
    // Box 2 is locked until three 0s are cleared anywhere.
    std::string level = LevelJson(1, 0, {{0, 3}, {1, 3}},
                                  {{{"0", "0", "-1"}}, {{"0", "-1", "-1"}}, {{"1", "1", "1"}, {{0, 3}}},
                                   {{"-1", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    BlockLockController* lock = h.Box(2).LockContainer();
    ASSERT_TRUE(lock && lock->gameObject().activeSelf());
    ASSERT_EQ(lock->goalBoxes.size(), 1u);
    EXPECT_EQ(lock->goalBoxes[0]->goalText->text(), "3");
    EXPECT_EQ(GameManager::LockScore(), 1);

    h.TapBox(1);
    h.TapBox(0);
    // The model opens at once; the goal box counts down, ticks, and then the lock opens.
    ASSERT_TRUE(h.StepUntil([&] { return !h.Box(2).Data().IsLocked(); }, 120));
    EXPECT_EQ(GameManager::LockScore(), 1);
    ASSERT_TRUE(h.StepUntil([&] { return GameManager::LockScore() == 0; }, 120));
    EXPECT_EQ(lock->goalBoxes[0]->goalText->text(), "0");
    EXPECT_TRUE(lock->goalBoxes[0]->checkImage->activeSelf());
    EXPECT_TRUE(lock->IsOpened());
    EXPECT_FALSE(lock->lockBox->gameObject().activeSelf());
    EXPECT_EQ(h.SoundCount("unlocked"), 1);
    h.Step(60);
    EXPECT_EQ(GameManager::LockScore(), 0);

    // The opened box plays like any other.
    ASSERT_TRUE(h.Move(2, 3));
    EXPECT_TRUE(h.Colors(3).empty());
    EXPECT_EQ(GameManager::BlockScore(), 0);
}

TEST(PlayLevel, MovesRunningOutOpensTheOutOfMovesPopup) {
    std::string level = LevelJson(1, 1, {{0, 3}, {1, 3}},
                                  {{{"0", "1", "-1"}}, {{"0", "0", "-1"}}, {{"1", "1", "-1"}}, {{"-1", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    ASSERT_TRUE(h.Move(0, 3));
    EXPECT_EQ(GameManager::MovesScore(), 0);
    ASSERT_TRUE(h.StepUntil([&] { return !h.pages->outOfMoves.empty(); }, 120));
    EXPECT_EQ(h.pages->outOfMoves.front(), LevelFailedType::NoMoves);
    EXPECT_EQ(GameManager::LevelIndex(), 1);

    // No tap is handled once the moves are used up.
    GameManager::SetGameMode(GameMode::Playing);
    h.TapBox(1);
    EXPECT_FALSE(h.objects.input->FirstBlock);
}

TEST(PlayLevel, StuckBoardOpensTheOutOfMovesPopupWithNoColorMatch) {
    // After 0 onto 0 no box is empty and the top colours 1, 0, 2 all differ.
    std::string level = LevelJson(1, 0, {{0, 2}, {1, 1}, {2, 2}}, {{{"1", "0"}}, {{"0", "-1", "-1"}}, {{"2", "2"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    ASSERT_TRUE(h.Move(0, 1));
    ASSERT_EQ(h.pages->outOfMoves.size(), 1u);
    EXPECT_EQ(h.pages->outOfMoves.back(), LevelFailedType::NoColorMatch);
}

// Counts the board's shuffle requests; the other booster calls do nothing.
class ShuffleCounter : public IBoardBoosters {
public:
    int shuffles = 0;
    void InitBoosters() override {}
    void SetRaycastBlocker(bool) override {}
    void LevelStarted() override {}
    void ApplyToElement(BlockController&) override {}
    void ShuffleBox(BlockController&) override { ++shuffles; }
    void UnlockBoostersDueAt(int) override {}
};

TEST(PlayLevel, ShufflingABoxLeavesItsMatchCheckToTheEndOfTheShuffle) {
    // A run already in the box must not clear before the shuffle has reordered it.
    std::string level = LevelJson(1, 0, {{1, 3}, {2, 3}}, {{{"1", "1", "1", "2", "-1"}}, {{"2", "2", "-1", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    auto boosters = std::make_shared<ShuffleCounter>();
    h.app.SetService<IBoardBoosters>(boosters);
    h.Box(0).ApplyOnSuffle();
    h.Step(60);
    EXPECT_EQ(boosters->shuffles, 1);
    EXPECT_THAT(h.Colors(0), ElementsAre(1, 1, 1, 2));
    EXPECT_EQ(GameManager::BlockScore(), 6);
    EXPECT_FALSE(h.Box(0).IsBusy());
}

TEST(PlayLevel, ErrorDuringMatchResolutionIsLoggedAndFreesTheBox) {
    std::string level = LevelJson(1, 0, {{0, 3}, {1, 3}},
                                  {{{"0", "0", "-1"}}, {{"0", "-1", "-1"}}, {{"1", "1", "1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    // Take a block object out of box 0's stack, so its colours and its blocks disagree.
    h.Box(0).BlockAt(0)->transform().SetParent(nullptr, true);
    engine::LogCapture log;
    h.TapBox(1);
    h.TapBox(0);
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error in IsMatchThreeBlocks: "));
    EXPECT_FALSE(h.Box(0).IsBusy());
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Playing);
    h.TapBox(2);
    EXPECT_EQ(h.objects.input->FirstBlock.Get(), &h.Box(2));
}

TEST(PlayLevel, SelectingABoxStillReceivingWaitsUntilItsBlocksLanded) {
    std::string level = LevelJson(1, 0, {{0, 3}, {1, 6}},
                                  {{{"1", "1", "-1", "-1"}}, {{"0", "-1", "-1", "-1"}}, {{"0", "0", "1", "1"}},
                                   {{"1", "1", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    h.TapBox(0);
    h.TapBox(3);  // box 3 becomes [1, 1, 1, 1] once they land, and clears
    ASSERT_TRUE(h.Box(3).IsBusy());
    h.TapBox(3);  // waits: the box is busy, and empties meanwhile
    EXPECT_FALSE(h.objects.input->FirstBlock);
    ASSERT_TRUE(h.WaitIdle());
    h.Step(5);
    EXPECT_FALSE(h.objects.input->FirstBlock) << "an empty box is not selected";

    h.TapBox(2);
    h.TapBox(1);  // [0, 1, 1] receives nothing: different top colour, box 1 becomes the selection
    EXPECT_EQ(h.objects.input->FirstBlock.Get(), &h.Box(1));
}

TEST(PlayLevel, LastClearBeforeTheMovesDisplayEndsWinsWithoutOutOfMoves) {
    std::string level = LevelJson(1, 1, {{0, 3}}, {{{"0", "0", "-1"}}, {{"0", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    int opened = 0;
    engine::ScopedConnection c = EventManager::OpenLevelComplete.Subscribe([&opened] { ++opened; });
    ASSERT_TRUE(h.EnterLevel());
    ASSERT_TRUE(h.Move(1, 0));
    ASSERT_TRUE(h.StepUntil([&] { return opened > 0; }, 300));
    h.Step(60);
    EXPECT_TRUE(h.pages->outOfMoves.empty());
    EXPECT_EQ(GameManager::LevelIndex(), 2);
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace board_test
