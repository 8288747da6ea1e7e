// The layout of the level flow popups in the running game: no title is covered by a coin
// counter, the level preview's goals keep clear of its Play button, and the level-failed popup
// says how many of each goal were left.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/pages/LevelFailedPopup.h"
#include "src/shell/pages/QuitPopups.h"
#include "src/shell/ui/BackHandler.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle {
namespace {

using testing::FlowGame;

using ScreenBox = FlowGame::ScreenRect;

// Signed distance in pixels between two boxes, with y growing upwards. On each axis the value is
// positive when the boxes are apart and negative when they overlap, and the larger one wins
// because being clear on one axis is enough. Boxes at x 0 to 100 and x 120 to 200 with the same y
// range 0 to 50 give dx 20 and dy -50, so the gap is 20. For boxes set diagonally it is the larger
// axis gap, not the straight-line distance.
float Gap(const ScreenBox& a, const ScreenBox& b) {
    const float dx = std::max(a.left - b.right, b.left - a.right);
    const float dy = std::max(a.bottom - b.top, b.bottom - a.top);
    return std::max(dx, dy);
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. Both paths start with the page's name.
struct TitleCase {
    const char* name;
    std::function<void()> open;  // shows the popup over the home screen
    const char* title;
    const char* counter;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class PopupTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(PopupTitleTest, CoinCounterKeepsOffTheTitle) {
    const TitleCase& c = GetParam();
    FlowGame game;
    // The opener acts on the running game's pages, so the game has to be constructed first.
    c.open();
    game.StepSeconds(1.0);  // the popup's motion settled
    engine::GameObject* title = FlowGame::PageObject(c.title);
    engine::GameObject* counter = FlowGame::PageObject(c.counter);
    ASSERT_TRUE(title && title->activeInHierarchy()) << c.title;
    ASSERT_TRUE(counter && counter->activeInHierarchy()) << c.counter;
    // A title with no text could keep clear of the counter and still show the player nothing.
    EXPECT_FALSE(title->GetComponent<engine::Text>()->text().empty());
    // The comparison is strict: boxes that share an edge have a gap of 0 and fail.
    EXPECT_GT(Gap(FlowGame::ScreenRectOf(*title), FlowGame::ScreenRectOf(*counter)), 0.0f) << c.title << " and " << c.counter << " overlap";
}

// Takes as many lives as there are, whatever the starting count, before the popup is shown.
void ShowNoMoreLives() {
    LivesSystem::TakeLife(LivesSystem::Lives());
    UIController::ShowPageByClassName("NoMoreLivesPopup");
}

INSTANTIATE_TEST_SUITE_P(
    FlowPopups, PopupTitleTest,
    ::testing::Values(
        TitleCase{"OutOfMovesOffer",
                  [] { UIController::ShowPage<ContinueOnFailedPopup, LevelFailedType>(LevelFailedType::NoMoves); },
                  "ContinueOnFailedPopup/Card/Title", "ContinueOnFailedPopup/Card/CoinBox"},
        TitleCase{"NoColorMatchOffer",
                  [] { UIController::ShowPage<ContinueOnFailedPopup, LevelFailedType>(LevelFailedType::NoColorMatch); },
                  "ContinueOnFailedPopup/Card/Title", "ContinueOnFailedPopup/Card/CoinBox"},
        TitleCase{"NoMoreLives", ShowNoMoreLives, "NoMoreLivesPopup/Card/Title", "NoMoreLivesPopup/Card/CoinBox"},
        TitleCase{"Shop", [] { UIController::ShowPageByClassName("ShopPopup"); }, "ShopPopup/Card/Title",
                  "ShopPopup/Card/CoinBox"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

// Shipped levels with many goals: blocks, locked boxes and hidden blocks.
class PopupGoalsTest : public ::testing::TestWithParam<int> {};

// The order matters: the failed-popup test pairs these rows by index with the block, lock and
// invisible scores.
constexpr std::array<const char*, 3> kGoalRows = {"BlockGoal", "LockGoal", "HiddenGoal"};

TEST_P(PopupGoalsTest, PreviewGoalsKeepClearOfThePlayButton) {
    constexpr float kMinGapPixels = 12.0f;
    FlowGame game;
    // The level is chosen before Play is pressed, so that the preview opens for this level.
    GameManager::SetLevelIndex(GetParam());
    UIController::GetPage<HomePanel>()->LevelPlayButton->Press();
    game.StepSeconds(1.0);
    ASSERT_TRUE(UIController::IsPageDisplayed<LevelPlayPopup>());
    engine::GameObject* playButton = FlowGame::PageObject("LevelPlayPopup/Card/ConfirmButton");
    ASSERT_TRUE(playButton && playButton->activeInHierarchy());
    const ScreenBox play = FlowGame::ScreenRectOf(*playButton);
    int shown = 0;
    for (const char* row : kGoalRows) {
        engine::GameObject* goal = FlowGame::PageObject(std::string("LevelPlayPopup/Card/") + row);
        ASSERT_NE(goal, nullptr) << row;
        // A goal the level lacks has its row switched off. Counting the rows that are on lets the
        // final check reject a run in which nothing was measured.
        if (!goal->activeSelf()) continue;
        ++shown;
        // The gap is taken from the caption and the number themselves rather than from the row's
        // own box, and exactly 12 pixels still passes.
        for (const char* part : {"Caption", "Count"}) {
            engine::Transform* text = goal->transform().Find(part);
            ASSERT_NE(text, nullptr) << row << "/" << part;
            EXPECT_GE(Gap(FlowGame::ScreenRectOf(text->gameObject()), play), kMinGapPixels) << row << "/" << part << " touches Play";
        }
    }
    EXPECT_GT(shown, 0);
}

TEST_P(PopupGoalsTest, FailedPopupSaysHowManyOfEachGoalAreLeft) {
    FlowGame game;
    GameManager::SetLevelIndex(GetParam());
    game.StartLevel();
    // Read before quitting, with no move made, so these are the full goals of the level and the
    // numbers the popup has to repeat.
    const std::array<int, 3> left = {GameManager::BlockScore(), GameManager::LockScore(),
                                     GameManager::InvisibleScore()};
    // Each level used here must have blocks, which guarantees that at least one row has its number
    // compared.
    ASSERT_GT(left[0], 0);
    BackHandler::BackEvent();  // quitting the level fails it
    game.Step(3);
    ASSERT_TRUE(UIController::IsPageDisplayed<QuitLevelPopup>());
    UIController::GetPage<QuitLevelPopup>()->onQuitLevel->Press();
    game.StepUntil([] { return UIController::IsPageDisplayed<LevelFailedPopup>(); }, 1.0);
    game.StepSeconds(0.5);
    for (std::size_t i = 0; i < kGoalRows.size(); ++i) {
        engine::GameObject* goal = FlowGame::PageObject(std::string("LevelFailedPopup/Card/") + kGoalRows[i]);
        ASSERT_NE(goal, nullptr) << kGoalRows[i];
        // A row is on exactly when something of its goal is left. With scores 30, 0 and 4, the
        // first and third rows must be on and show "30" and "4", while the second must be off and
        // its number is not looked at.
        EXPECT_EQ(goal->activeSelf(), left[i] > 0) << kGoalRows[i];
        if (left[i] <= 0) continue;
        engine::Transform* count = goal->transform().Find("Count");
        ASSERT_NE(count, nullptr) << kGoalRows[i];
        EXPECT_TRUE(count->gameObject().activeInHierarchy()) << kGoalRows[i] << " shows no number";
        EXPECT_EQ(count->gameObject().GetComponent<engine::Text>()->text(), std::to_string(left[i])) << kGoalRows[i];
    }
}

// The values go to SetLevelIndex and also name the tests, as in "Level54".
INSTANTIATE_TEST_SUITE_P(ManyGoalLevels, PopupGoalsTest, ::testing::Values(1, 54, 150),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace KelvadoPuzzle
