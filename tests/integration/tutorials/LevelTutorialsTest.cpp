// The level tutorials on the real game scene: the guided first level played through the real
// input path, its restart and re-entry, the second level's hints, and the challenge intros.

#include <gtest/gtest.h>

#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/board/LevelTopBar.h"
#include "src/shell/pages/LevelCompletePanel.h"
#include "src/shell/pages/QuitPopups.h"
#include "src/shell/ui/BackHandler.h"
#include "src/tutorials/ChallengeIntroPopup.h"
#include "src/tutorials/LevelTutorials.h"
#include "tests/integration/tutorials/TutorialGame.h"

namespace KelvadoPuzzle::testing {
namespace {

using Tappable = std::vector<bool>;

// The first level: boxes [blue, red], [red], [blue, red], [blue] of three cells each.
TEST(FirstLevelTutorial, WalksThePlayerThroughTheScriptedMovesToTheWin) {
    TutorialGame t;
    t.game.StartLevel();
    ASSERT_TRUE(TutorialController::TutorialActive());
    EXPECT_EQ(TutorialGame::TappableBoxes(), (Tappable{true, false, false, false}));
    EXPECT_EQ(TutorialGame::OverlayText(), "Tap to Select!");
    EXPECT_TRUE(TutorialGame::Shown(TutorialGame::Overlay().arrowUp));
    EXPECT_EQ(GameManager::Instance->MainCanvas()->sortingOrder(), -1);

    t.TapBox(1);  // not the box the arrow points at: nothing happens
    EXPECT_EQ(TutorialGame::OverlayText(), "Tap to Select!");
    t.TapBox(0);
    EXPECT_EQ(TutorialGame::TappableBoxes(), (Tappable{false, true, false, false}));
    EXPECT_EQ(TutorialGame::OverlayText(), "Tap to Move!");
    EXPECT_TRUE(TutorialGame::Shown(TutorialGame::Overlay().arrowDown));
    t.TapBox(3);  // refused: the selection stays, so does the step
    t.TapBox(1);
    t.WaitForRest();
    EXPECT_EQ(TutorialGame::BlockCount(1), 2);

    EXPECT_EQ(TutorialGame::TappableBoxes(), (Tappable{false, false, true, false}));
    EXPECT_EQ(TutorialGame::OverlayText(), "Tap to Select!");
    t.Move(2, 1);
    EXPECT_EQ(TutorialGame::TappableBoxes(), (Tappable{true, true, true, true}));
    EXPECT_EQ(TutorialGame::OverlayText(), "Clear all cubes to win!");
    EXPECT_FALSE(TutorialGame::Shown(TutorialGame::Overlay().arrowUp));
    EXPECT_FALSE(TutorialGame::Shown(TutorialGame::Overlay().arrowDown));
    EXPECT_TRUE(TutorialController::TutorialActive());
    EXPECT_FALSE(Finished(TutorialID::FirstLevel));

    t.Move(0, 2);
    t.Move(2, 3);
    t.game.StepUntil([] { return UIController::IsPageDisplayed<LevelCompletePanel>(); }, 5.0);
    EXPECT_TRUE(Finished(TutorialID::FirstLevel));
    EXPECT_FALSE(TutorialController::TutorialActive());
    EXPECT_EQ(GameManager::Instance->MainCanvas()->sortingOrder(), 0);
    EXPECT_FALSE(TutorialGame::Shown(TutorialGame::Overlay().backImage));
}

TEST(FirstLevelTutorial, TheBackKeyDoesNothingWhileItRuns) {
    TutorialGame t;
    t.game.StartLevel();
    ASSERT_TRUE(TutorialController::TutorialActive());
    BackHandler::BackEvent();
    t.game.Step(3);
    EXPECT_FALSE(UIController::IsPageDisplayed<QuitLevelPopup>());
}

TEST(FirstLevelTutorial, AFinishedRecordKeepsItAwayAndTheChallengeCheckStillRuns) {
    TutorialGame t(1, [] {
        SetFinished(TutorialID::FirstLevel, true);
        SetFinished(TutorialID::LockBlock, true);  // the announcement alone is watched here
    });
    int announced = 0;
    engine::ScopedConnection heard =
        GameManager::Unlocked.Subscribe([&](const ChallengeTutorialData&) { ++announced; });
    GameManager::Instance->challengeTutorialDatabase.data = {{ChallengeType::LockedBlock, "t", "d", 1}};
    t.game.StartLevel();
    EXPECT_FALSE(TutorialController::TutorialActive());
    EXPECT_EQ(TutorialGame::TappableBoxes(), (Tappable{true, true, true, true}));
    EXPECT_EQ(announced, 1);
}

// A retry rebuilds the board after the first scripted move: the script starts over on the new
// boxes, once, and can still be finished.
TEST(FirstLevelTutorial, ARestartMidScriptStartsTheScriptOverOnTheNewBoard) {
    TutorialGame t;
    t.game.StartLevel();
    t.Move(0, 1);
    EventManager::RestartLevel.Raise();
    t.game.StepUntil([] { return TutorialGame::TappableBoxes() == Tappable{true, false, false, false}; }, 5.0);
    t.game.StepSeconds(0.5);
    EXPECT_EQ(TutorialGame::BlockCount(1), 1) << "the board was not rebuilt";
    t.Move(0, 1);
    t.Move(2, 1);
    EXPECT_EQ(TutorialGame::TappableBoxes(), (Tappable{true, true, true, true}));
    EXPECT_EQ(TutorialGame::OverlayText(), "Clear all cubes to win!");
}

// Entering level 1 again (the level-start check runs again) does not add the handlers twice.
TEST(FirstLevelTutorial, StartingTwiceSubscribesOnce) {
    TutorialGame t;
    auto* tutorial = dynamic_cast<FirstLevelTutorial*>(TutorialController::GetTutorial(TutorialID::FirstLevel));
    ASSERT_NE(tutorial, nullptr);
    const int before = LevelManager::LevelLoaded.ListenerCount();
    tutorial->StartTutorial();
    tutorial->StartTutorial();
    EXPECT_EQ(LevelManager::LevelLoaded.ListenerCount(), before + 1);
    t.game.StartLevel();
    t.TapBox(0);
    t.Move(0, 1);  // box 0 is no longer tappable: only the scripted target takes the tap
    EXPECT_EQ(TutorialGame::BlockCount(1), 2);
    EXPECT_EQ(TutorialGame::TappableBoxes(), (Tappable{false, false, true, false}));
}

// The second level: on a selection every other box shows a check where the run could go
// (empty or the same top colour) and a cross elsewhere; deselecting or moving hides them.
TEST(SecondLevelTutorial, MarksWhereTheSelectedRunCanGo) {
    TutorialGame t(2);
    t.game.StartLevel();
    EXPECT_FALSE(TutorialController::TutorialActive());
    t.TapBox(0);
    const int top = GameManager::BoxAt(0)->Data().TopColorIndex();
    for (int i = 1; i < static_cast<int>(GameManager::BlockControllers.size()); ++i) {
        BlockController* box = GameManager::BoxAt(i);
        ASSERT_TRUE(box->guideImage->activeSelf()) << "box " << i;
        int other = box->Data().TopColorIndex();
        const engine::Sprite& expected = other == -1 || other == top ? box->checkSprite : box->crossSprite;
        EXPECT_EQ(box->guideImage->GetComponent<engine::SpriteRenderer>()->sprite(), expected) << "box " << i;
    }
    EXPECT_FALSE(GameManager::BoxAt(0)->guideImage->activeSelf());
    t.TapBox(0);  // the same box again drops the selection
    for (auto& box : GameManager::BlockControllers) EXPECT_FALSE(box->guideImage->activeSelf());
}

TEST(ChallengeTutorial, IntroducesLockedBoxesOnceAtTheirLevel) {
    TutorialGame t(10, [] { SetFinished(TutorialID::FirstLevel, true); });
    t.game.StartLevel();
    t.game.StepUntil([] { return UIController::IsPageDisplayed<ChallengeIntroPopup>(); }, 3.0);
    auto* popup = UIController::GetPage<ChallengeIntroPopup>();
    EXPECT_TRUE(popup->lockObject->activeSelf());
    EXPECT_FALSE(popup->invisibleObject->activeSelf());
    const ChallengeTutorialData* entry = GameManager::Instance->challengeTutorialDatabase.FirstAt(10);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(popup->title->text(), entry->title);
    EXPECT_EQ(popup->description->text(), entry->description);
    EXPECT_TRUE(TutorialController::TutorialActive());

    BackHandler::BackEvent();  // ignored: only the background closes it
    t.game.Step(3);
    EXPECT_TRUE(UIController::IsPageDisplayed<ChallengeIntroPopup>());
    t.TapElement(popup->onBackButton->gameObject());
    t.game.StepUntil([] { return !UIController::IsPageDisplayed<ChallengeIntroPopup>(); }, 2.0);
    EXPECT_TRUE(Finished(TutorialID::LockBlock));
    EXPECT_FALSE(TutorialController::TutorialActive());
    EXPECT_EQ(GameManager::Unlocked.ListenerCount(), 1) << "only the hidden-block intro still listens";

    GameManager::Instance->TryStartChallengeTutorial();  // level 10 again
    t.game.StepSeconds(1.0);
    EXPECT_FALSE(UIController::IsPageDisplayed<ChallengeIntroPopup>());
    EXPECT_FALSE(TutorialController::TutorialActive());
}

// The developer action on a level already showing opens the intro at once.
TEST(ChallengeTutorial, TheDeveloperActionOnTheLevelScreenShowsTheIntroAtOnce) {
    TutorialGame t(4, [] { SetFinished(TutorialID::FirstLevel, true); });
    t.game.StartLevel();
    GameManager::Instance->challengeTutorialDatabase.data = {{ChallengeType::InvisibleBlock, "Hidden", "", 4}};
    GameManager::Instance->DevTryStartChallengeTutorial();
    t.game.StepUntil([] { return UIController::IsPageDisplayed<ChallengeIntroPopup>(); }, 1.0);
    EXPECT_TRUE(UIController::GetPage<ChallengeIntroPopup>()->invisibleObject->activeSelf());
}

// Two entries at one level: only the first in database order is announced.
TEST(ChallengeTutorial, OnlyTheFirstEntryOfALevelIsAnnounced) {
    TutorialGame t(4);
    GameManager::Instance->challengeTutorialDatabase.data = {{ChallengeType::LockedBlock, "Locks", "", 4},
                                                              {ChallengeType::InvisibleBlock, "Hidden", "", 4}};
    std::vector<ChallengeType> announced;
    engine::ScopedConnection heard =
        GameManager::Unlocked.Subscribe([&](const ChallengeTutorialData& d) { announced.push_back(d.challengeType); });
    GameManager::Instance->TryStartChallengeTutorial();
    EXPECT_EQ(announced, std::vector<ChallengeType>{ChallengeType::LockedBlock});
}

}  // namespace
}  // namespace KelvadoPuzzle::testing
