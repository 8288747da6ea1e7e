// Building a board from a level record: goals and colour counts first, then boxes and blocks,
// then the slide in from the right.

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "src/puzzle/board/BlockLockController.h"
#include "src/puzzle/data/JsonManager.h"
#include "src/puzzle/data/Paths.h"
#include "tests/integration/board/BoardHarness.h"

namespace board_test {
namespace {

TEST(LevelBuilder, CellsMakeTheCapacityAndEmptyCellsHoldNoBlock) {
    // Box 0 has both spellings of an empty cell, "-1" and an empty text, after two blocks of
    // colour 2.
    std::string level = LevelJson(1, 0, {{2, 2}, {4, 3}, {4, 6}},
                                  {{{"2", "2", "-1", ""}}, {{"4", "4", "4"}}, {{"4", "4", "4", "4", "4"}}});
    // A slot drawn 3 cells tall that holds 5 (size and cells differ on purpose).
    auto at = level.find("{\"size\":5");
    // The 9 characters replaced are the whole search text. Only the third box has 5 cells, so the
    // first match is the right one.
    level.replace(at, 9, "{\"size\":3");
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    ASSERT_TRUE(h.EnterLevel());

    BlockController& box = h.Box(0);
    EXPECT_EQ(box.Data().BlockLimit(), 4);
    EXPECT_EQ(box.Data().BlockColorsIndex(), (std::vector<int>{2, 2}));
    ASSERT_EQ(box.totalStackChild(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(box.BlockAt(i)->gameObject().name(), "2_block");
        // The position is computed from the capacity of 4, not from the 2 blocks present, so a
        // half-full box is filled from the bottom.
        EXPECT_EQ(box.BlockAt(i)->transform().localPosition(), CalculateStackPosition(i, 4));
    }
    EXPECT_EQ(box.Data().TopColorIndex(), 2);
    EXPECT_EQ(box.Data().NumberOfTopColorLayers(), 2);

    BlockController& tall = h.Box(2);
    EXPECT_EQ(tall.Data().BlockLimit(), 5);
    // The height follows the drawn size of 3: 1.3 + 1.01 * (3 - 1) = 3.32. The limit of 5 above
    // comes from the cell count.
    EXPECT_NEAR(tall.BoxSprite()->size().y, 1.3f + 1.01f * 2, 1e-4);
    EXPECT_NEAR(tall.Collider()->size().y, 1.3f + 1.01f * 2, 1e-4);

    // Two objectives of colour 4 add up.
    EXPECT_EQ((*LevelManager::ColorIndexWithCount)[4], 9);
    // The block goal is the sum over all objectives: 2 + 3 + 6 = 11.
    EXPECT_EQ(GameManager::BlockGoalScore(), 11);
    // No box is locked, so the lock goal is 0 and its display in the top bar is hidden.
    EXPECT_EQ(GameManager::LockGoalScore(), 0);
    EXPECT_FALSE(h.topBar->lockObject->activeSelf());
    EXPECT_TRUE(h.topBar->blockObject->activeSelf());
    for (int i = 0; i < h.BoxCount(); ++i) EXPECT_EQ(h.Box(i).Data().Index(), i);
}

TEST(LevelBuilder, GoalsAreSetBeforeAnyBoxExistsAndHiddenMarksAreCounted) {
    // The 7 is the move limit, "0h" is a hidden block of colour 0, and the second box is empty and
    // locked by one objective.
    std::string level = LevelJson(1, 7, {{0, 3}}, {{{"0h", "0h", "0h"}}, {{"-1", "-1", "-1"}, {{0, 3}}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    // Starts at -1 so that an event that was not raised differs from one raised with 0 boxes.
    int boxesWhenGoalsLoaded = -1;
    engine::ScopedConnection c = LevelManager::OnLevelGoalLoaded.Subscribe(
        [&] { boxesWhenGoalsLoaded = static_cast<int>(GameManager::BlockControllers.size()); });
    GameManager::SetIsLevelScreen(true);
    h.Step(2);
    EXPECT_EQ(boxesWhenGoalsLoaded, 0);
    EXPECT_EQ(GameManager::InvisibleGoalScore(), 3);
    EXPECT_EQ(GameManager::InvisibleScore(), 3);
    // The lock goal counts locked boxes, not the blocks their objectives ask for: one box gives 1,
    // though it needs 3.
    EXPECT_EQ(GameManager::LockGoalScore(), 1);
    EXPECT_EQ(GameManager::MovesGoalScore(), 7);
    EXPECT_EQ(GameManager::MovesScore(), 7);
    EXPECT_TRUE(h.Box(1).Data().IsLocked());
    EXPECT_TRUE(h.Box(1).LockContainer()->gameObject().activeSelf());
    EXPECT_FALSE(h.Box(0).LockContainer()->gameObject().activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(h.Box(0).BlockAt(i)->IsInvisible());
}

TEST(LevelBuilder, BoardSlidesInFromOneScreenWidthRightAndReportsLoadedAFrameLater) {
    BoardHarness h;
    // Holds the frame number of the event; -1 means it has not come yet.
    int loadedFrame = -1;
    engine::ScopedConnection c =
        LevelManager::LevelLoaded.Subscribe([&] { loadedFrame = h.app.time().frameCount(); });
    LevelManager::OpenLevelPlay();
    h.Step();
    GameManager::SetIsLevelScreen(true);
    h.Step();  // builds the board
    engine::GameObject* root = h.objects.levelManager->CurrentLevel();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "LevelParent");
    // Twice the orthographic size is the visible height, and 1080 / 1920 turns it into the width:
    // a size of 5 would give 10 * 0.5625 = 5.625.
    float start = 2 * h.objects.camera->orthographicSize() * 1080.0f / 1920.0f;
    // Placed one visible width to the right; the slide's first frame has already begun.
    EXPECT_GT(root->transform().position().x, start * 0.6f);
    EXPECT_LT(root->transform().position().x, start + 1e-3f);
    // Taken right after the step that built the board, so the difference below is the length of
    // the slide in frames.
    int built = h.app.time().frameCount();
    ASSERT_TRUE(h.StepUntil([&] { return loadedFrame >= 0; }, 120));
    EXPECT_FLOAT_EQ(root->transform().position().x, 0.0f);
    float seconds = static_cast<float>(loadedFrame - built) * kDt;
    // The slide lasts 0.35 seconds and the event follows one frame later; two frames of tolerance
    // absorb the rounding to whole frames.
    EXPECT_NEAR(seconds, 0.35f + kDt, 2 * kDt);
}

TEST(LevelBuilder, DamagedCurrentLevelFileIsLoggedAndRebuiltFromTheLevelList) {
    BoardHarness h(BeforeLoad([](BoardHarness& self) {
        // The JSON is cut off in the middle of a key, as after an interrupted write, and is in
        // place before the game loads.
        std::ofstream(self.DataDir() + "/CurrentLevel.json") << "{\"levelIndex\":1,\"slots\":{\"slo";
    }));
    engine::LogCapture log;
    ASSERT_TRUE(h.EnterLevel());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "CurrentLevel.json is unreadable"));
    EXPECT_EQ(h.BoxCount(), 4);
    // The rebuilt level was also written back, so the next read finds a whole file.
    EXPECT_TRUE(JsonManager::ReadCurrentLevel().Ready());
}

TEST(LevelBuilder, LeavingTheLevelScreenDestroysTheBoard) {
    BoardHarness h;
    ASSERT_TRUE(h.EnterLevel());
    // The reference turns empty when its object is destroyed, whereas a raw pointer would dangle
    // and could not be tested.
    engine::Ref<engine::GameObject> root(h.objects.levelManager->CurrentLevel());
    GameManager::SetIsLevelScreen(false);
    h.Step();
    EXPECT_FALSE(root);
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Pause);
}

TEST(LevelManager, RestartOfAnAuthoredLevelReloadsItFromTheLevelList) {
    BoardHarness h;
    ASSERT_TRUE(h.EnterLevel());
    // Changes the board first, so that the restart has something to undo.
    ASSERT_TRUE(h.Move(0, 1));
    // A restart file for this level that differs from the authored one is not used.
    std::string other = LevelJson(1, 0, {{0, 3}}, {{{"0", "0", "0"}}});
    engine::DataDirectory* dir = Paths::DataDirectory();
    dir->WriteAllText(Paths::RestartLevel(), other);
    EventManager::RestartLevel.Raise();
    h.Step(2);
    // The other record has one box, so four boxes show that the authored level was used.
    ASSERT_EQ(h.BoxCount(), 4);
    EXPECT_EQ(h.Colors(1), (std::vector<int>{0}));
    // The block score is back at its full goal.
    EXPECT_EQ(GameManager::BlockScore(), 6);
}

}  // namespace
}  // namespace board_test
