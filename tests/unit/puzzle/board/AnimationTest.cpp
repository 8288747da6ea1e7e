// Timing and shape of the board animations: selection lift and lowering, the staggered flight
// of a transfer, and the draw order for the shuffle booster.

#include <gtest/gtest.h>

#include "src/presentation/BlockAnimationController.h"
#include "src/presentation/BlockSortManager.h"
#include "tests/integration/board/BoardHarness.h"

namespace board_test {
namespace {

// Positions count from the bottom of the box, starting at 0.
float LocalY(BlockController& box, int position) { return box.BlockAt(position)->transform().localPosition().y; }
// The resting height is read from the block itself, so the difference from LocalY is the current
// lift.
float RestY(BlockController& box, int position) { return box.BlockAt(position)->OriginalPosition.y; }

// The box holds one block of colour 0 under three of colour 1, so the run is positions 1 to 3.
// Position 0 has another colour and must not move.
TEST(SelectionAnimation, LiftsTheTopRunTopFirstAndLowersItAgain) {
    std::string level = LevelJson(1, 0, {{0, 1}, {1, 3}}, {{{"0", "1", "1", "1"}}, {{"-1", "-1", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    BlockController& box = h.Box(0);
    box.OnSelection();
    h.Step(3);  // 0.05 s: the top block has risen most, the lowest of the run least
    float top = LocalY(box, 3) - RestY(box, 3), mid = LocalY(box, 2) - RestY(box, 2), low = LocalY(box, 1) - RestY(box, 1);
    EXPECT_GT(top, mid);
    EXPECT_GT(mid, low);
    EXPECT_FLOAT_EQ(LocalY(box, 0), RestY(box, 0));
    h.Step(20);
    // After 23 frames in all, the stagger has evened out and the whole run hangs at the same
    // height above its rest positions.
    for (int p = 1; p < 4; ++p) EXPECT_NEAR(LocalY(box, p) - RestY(box, p), 1.01f, 1e-4);

    EXPECT_EQ(h.SoundCount("blockSet"), 0) << "a lift is silent";
    box.OnSelectionCanceled();
    // The sound is counted before any frame is stepped, so it belongs to the cancel call and not
    // to the landing.
    EXPECT_EQ(h.SoundCount("blockSet"), 1);
    h.Step(30);
    for (int p = 0; p < 4; ++p) EXPECT_NEAR(LocalY(box, p), RestY(box, p), 1e-4);
}

// The source ends in two blocks of colour 0 at positions 1 and 2, and the target has one block, so
// cell 1 is its lowest free one. The block from the top goes to cell 1 and the one below it to
// cell 2, which reverses their order.
TEST(BlockMoveAnimation, TopSourceBlockLandsInTheLowestFreeCellAndTheNextFollowsLater) {
    std::string level = LevelJson(1, 0, {{0, 3}, {1, 3}}, {{{"1", "0", "0"}}, {{"0", "-1", "-1", "-1"}}, {{"1", "1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    BlockController& source = h.Box(0);
    BlockController& target = h.Box(1);
    // The blocks are held by reference before the taps, because the transfer changes what BlockAt
    // returns for the source.
    engine::Ref<BlockStackController> first(source.BlockAt(2));
    engine::Ref<BlockStackController> second(source.BlockAt(1));
    h.TapBox(0);
    h.TapBox(1);
    // Both left the source at once and are the target's last children, top block first.
    EXPECT_EQ(target.BlockAt(1), first.Get());
    EXPECT_EQ(target.BlockAt(2), second.Get());
    EXPECT_TRUE(target.IsBusy());
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_EQ(first->transform().localPosition(), CalculateStackPosition(1, 4));
    EXPECT_EQ(second->transform().localPosition(), CalculateStackPosition(2, 4));
    // The rest position must move with the block, or a later lift and lowering would send it back
    // to its old cell.
    EXPECT_EQ(first->OriginalPosition, CalculateStackPosition(1, 4));
}

TEST(BlockMoveAnimation, FlightsPlayAtTheSpeedMultiplierAndStartStaggered) {
    std::string level = LevelJson(1, 0, {{0, 3}, {1, 3}}, {{{"1", "0", "0"}}, {{"0", "-1", "-1", "-1"}}, {{"1", "1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    engine::Ref<BlockStackController> first(h.Box(0).BlockAt(2));
    engine::Ref<BlockStackController> second(h.Box(0).BlockAt(1));
    h.TapBox(0);
    h.Step(20);  // let the lift finish
    // Taken after the lift has finished, so a difference two frames later could come only from the
    // flight.
    engine::Vec3 secondBefore = second->transform().position();
    engine::Vec3 screen = h.objects.camera->WorldToScreenPoint(h.Box(1).Collider()->bounds().center);
    engine::Input::For(h.app).InjectTap({screen.x, screen.y});
    h.Step(2);  // the transfer starts on the tap's frame; one frame of flight
    EXPECT_EQ(second->transform().position(), secondBefore) << "the second block waits 0.05 s";
    // The nominal 3 s flight takes about 0.3 s at ten times the speed.
    int frames = 0;
    // The loop ends when the target has no moving blocks left; the limit of 200 frames keeps a
    // stuck flight from hanging the test.
    while (first->Index() >= 0 && h.Box(1).Data().HasActionBlocks() && frames < 200) {
        h.Step();
        ++frames;
    }
    // With three frames making 0.05 s, the two limits allow roughly 13 to 29 frames for the whole
    // transfer, including the second block's later start.
    EXPECT_LT(frames * kDt, 0.5f);
    EXPECT_GT(frames * kDt, 0.2f);
}

// Of the five boxes only box 3, with colours 0, 1, 1, can look different after a shuffle, so it
// keeps order 0 while the other four drop to -1.
TEST(BlockSortManager, LowersBoxesAShuffleCannotChangeOnceAndRestoresThem) {
    std::string level = LevelJson(1, 0, {{0, 3}, {1, 6}},
                                  {{{"-1", "-1", "-1"}}, {{"1", "-1", "-1"}}, {{"1", "1", "-1"}}, {{"0", "1", "1"}},
                                   {{"0", "0", "1"}, {{1, 3}}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    BlockSortManager::ChangeBlockSortOrder();
    // The second call must change nothing: a box lowered twice would stand at -2, and the list
    // would hold more than four entries.
    BlockSortManager::ChangeBlockSortOrder();
    ASSERT_EQ(GameManager::BlockSortOrderList.size(), 4u);  // empty, one block, two of a colour, locked
    EXPECT_EQ(h.Box(1).BoxSprite()->sortingOrder(), -1);
    EXPECT_EQ(h.Box(1).BlockAt(0)->BlockSprite()->sortingOrder(), -1);
    EXPECT_EQ(h.Box(3).BoxSprite()->sortingOrder(), 0);
    BlockSortManager::ResetBlockSortOrder();
    EXPECT_TRUE(GameManager::BlockSortOrderList.empty());
    EXPECT_EQ(h.Box(1).BoxSprite()->sortingOrder(), 0);
    EXPECT_EQ(h.Box(2).BlockAt(1)->BlockSprite()->sortingOrder(), 0);
}

// The blocks marked "h" start covered, at positions 0 and 3. A cover belongs to its block, so
// after the shuffle the two covers may lie elsewhere, but there must still be two.
TEST(ShuffleAnimation, ReorderedBlocksKeepTheirCoversInTheBoxModel) {
    std::string level = LevelJson(1, 0, {{0, 2}, {1, 2}}, {{{"0h", "1", "0", "1h"}}, {{"-1", "-1", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());
    BlockController& box = h.Box(0);
    bool done = false;
    box.AnimationController().OnShuffleAnim([&done] { done = true; });
    ASSERT_TRUE(h.StepUntil([&] { return done; }, 120));
    ASSERT_EQ(box.totalStackChild(), 4);
    for (int p = 0; p < 4; ++p) {
        // The new order is not assumed. The box model and the blocks in the scene are compared
        // with each other, so the test holds for whatever order the shuffle gives.
        EXPECT_EQ(box.Data().BlockColorsIndex()[p], box.BlockAt(p)->Index()) << "position " << p;
        EXPECT_EQ(box.Data().State().IsHidden(p), box.BlockAt(p)->IsInvisible()) << "position " << p;
    }
    EXPECT_EQ(box.Data().State().HiddenCount(), 2);
}

}  // namespace
}  // namespace board_test
