// Lock objectives counting down, each box opening once, and the win declared once per level.

#include <gtest/gtest.h>

#include "src/puzzle/board/BlockLockController.h"
#include "src/puzzle/board/GoalBox.h"
#include "tests/integration/board/BoardHarness.h"

namespace board_test {
namespace {

// Box 0 is locked with [0: 3, 1: 3], box 1 with [0: 3, 0: 6], box 2 with [2: 3].
std::string LockedLevel() {
    // Boxes 3 and 4 are full and unlocked. The three locked boxes make the lock goal 3.
    return LevelsJson(LevelJson(1, 0, {{0, 3}, {1, 3}, {2, 3}},
                                {{{"1", "-1", "-1"}, {{0, 3}, {1, 3}}},
                                 {{"1", "-1", "-1"}, {{0, 3}, {0, 6}}},
                                 {{"1", "-1", "-1"}, {{2, 3}}},
                                 {{"0", "0", "0"}}, {{"2", "2", "2"}}}));
}

struct LockCase {
    const char* name;
    int color, count;
    std::vector<int> box0, box1, box2;  // objective counts after the clear
};
// GoogleTest calls this to print a parameter; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockObjectives : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockObjectives, CountDownByTheClearedGroupNeverBelowZero) {
    const LockCase& c = GetParam();
    BoardHarness h{HarnessOptions(LockedLevel())};
    ASSERT_TRUE(h.EnterLevel());
    // Called on box 0, but the cleared group is counted for the locked boxes as a whole: a clear
    // of colour 2 opens box 2.
    h.Box(0).UpdateLockContainer(c.color, c.count);
    // Gives the countdown and a possible opening time to finish before the score and texts are
    // read.
    h.Step(60);
    auto counts = [&](int box) {
        std::vector<int> out;
        for (const auto& o : h.Box(box).Data().LockedObjectives()) out.push_back(o.count);
        return out;
    };
    EXPECT_EQ(counts(0), c.box0);
    EXPECT_EQ(counts(1), c.box1);
    EXPECT_EQ(counts(2), c.box2);
    EXPECT_TRUE(h.Box(0).Data().IsLocked());
    EXPECT_TRUE(h.Box(1).Data().IsLocked());
    // The score starts at 3 locked boxes and drops by one for an opened box. In these cases only
    // box 2 can open, when its single objective reaches 0.
    EXPECT_EQ(GameManager::LockScore(), 3 - (c.box2[0] == 0 ? 1 : 0));
    // Goal boxes show what is left.
    EXPECT_EQ(h.Box(0).LockContainer()->goalBoxes[0]->goalText->text(), std::to_string(c.box0[0]));
}

// In the first case 4 blocks of colour 0 arrive: box 0 goes from 3 to 0, not -1, while box 1 takes
// the full 4 off both of its objectives, giving 0 and 6 - 4 = 2.
INSTANTIATE_TEST_SUITE_P(
    Clears, LockObjectives,
    ::testing::Values(LockCase{"FourRedsStopAtZero", 0, 4, {0, 3}, {0, 2}, {3}},
                      LockCase{"SameColourTwiceBothCount", 0, 3, {0, 3}, {0, 3}, {3}},
                      LockCase{"UnneededColourLeavesThemAlone", 1, 3, {3, 0}, {3, 6}, {3}},
                      LockCase{"LastObjectiveOpensOnlyThatBox", 2, 3, {3, 3}, {3, 6}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockLockController, ABoxWhoseObjectivesCompleteTogetherOpensOnce) {
    BoardHarness h{HarnessOptions(LockedLevel())};
    ASSERT_TRUE(h.EnterLevel());
    engine::LogCapture log;
    h.Box(0).UpdateLockContainer(0, 3);  // red first: box 0 is still locked for blue
    h.Box(0).UpdateLockContainer(1, 3);  // then blue, before red's tick has ended
    // The data unlocks at once, but the score is still 3 because it drops when the lock opens on
    // screen, some frames later.
    EXPECT_FALSE(h.Box(0).Data().IsLocked());
    EXPECT_EQ(GameManager::LockScore(), 3);
    h.Step(90);
    EXPECT_TRUE(h.Box(0).LockContainer()->IsOpened());
    // Two ticks ended on a completed box, yet the score fell by one, from 3 to 2.
    EXPECT_EQ(GameManager::LockScore(), 2);
    // A match that arrives after the opening must not open the box again or lower the score a
    // second time.
    h.Box(0).LockContainer()->OnColorMatched(h.Box(0).Data(), 0, 3);  // nothing left to count
    h.Step(60);
    EXPECT_EQ(GameManager::LockScore(), 2);
}

TEST(LevelTopBar, TheWinIsDeclaredAndShownOncePerLevel) {
    // Box 1 holds the missing third block of colour 0, so one move into box 0 completes the goal
    // of 3.
    std::string level = LevelJson(1, 0, {{0, 3}}, {{{"0", "0", "-1"}}, {{"0", "-1", "-1"}}});
    BoardHarness h(HarnessOptions(LevelsJson(level)));
    int opened = 0;
    engine::ScopedConnection c = EventManager::OpenLevelComplete.Subscribe([&] { ++opened; });
    ASSERT_TRUE(h.EnterLevel());
    ASSERT_TRUE(h.Move(1, 0));
    ASSERT_TRUE(h.StepUntil([&] { return opened > 0; }));
    // Declaring the win already moved the saved level on from 1 to 2.
    EXPECT_EQ(GameManager::LevelIndex(), 2);
    // A later tick (a goal reaching 0 after the win page paused the board) must not win again.
    ASSERT_EQ(GameManager::GetGameMode(), GameMode::Pause);
    // Called directly to imitate the late tick; the level number and the event count below would
    // both rise if the win were not remembered.
    h.topBar->DeclareWinProgress();
    h.topBar->DoWinUI();
    EXPECT_EQ(GameManager::LevelIndex(), 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(h.pages->Count("LevelCompletePanel"), 1);
    // The next level may be won again.
    GameManager::SetIsLevelScreen(false);
    h.Step();
    ASSERT_TRUE(h.EnterLevel());
    EXPECT_FALSE(LevelTopBar::WinDeclared());
}

TEST(LevelTopBar, CheckMarkOfAReachedGoalSortsAboveOnLevelOneOnly) {
    for (int levelIndex : {1, 2}) {
        // The two levels differ in nothing but their number, so a different sorting order can come
        // from the number alone.
        std::string level1 = LevelJson(1, 0, {{0, 3}}, {{{"0", "0", "-1"}}, {{"0", "-1", "-1"}}});
        std::string level2 = LevelJson(2, 0, {{0, 3}}, {{{"0", "0", "-1"}}, {{"0", "-1", "-1"}}});
        BoardHarness h(HarnessOptions("{\"Items\":[" + level1 + "," + level2 + "]}", levelIndex));
        ASSERT_TRUE(h.EnterLevel());
        // The first tap picks up the block of box 1, the second drops it on box 0 and completes
        // the group.
        h.TapBox(1);
        h.TapBox(0);
        engine::SpriteRenderer* check = nullptr;
        ASSERT_TRUE(h.StepUntil([&] {
            // The check mark appears some frames after the move, so it is looked up by name until
            // it exists.
            engine::GameObject* go = engine::GameObject::Find("CheckAnimation");
            check = go ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
            return check != nullptr;
        }));
        EXPECT_EQ(check->sortingOrder(), levelIndex == 1 ? 1 : 0) << "level " << levelIndex;
    }
}

}  // namespace
}  // namespace board_test
