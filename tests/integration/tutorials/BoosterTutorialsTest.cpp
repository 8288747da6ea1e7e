// The booster tutorials on the real game scene: the pointer at the bar button, the free use,
// the queue when two boosters are due at once, a grant that finishes a tutorial unseen, and
// the conditions that keep a tutorial from starting where it could not be finished.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "src/boosters/ui/BoosterPopups.h"
#include "src/boosters/ui/BoosterUIController.h"
#include "src/puzzle/rules/BoardState.h"
#include "src/puzzle/undo/UndoManager.h"
#include "src/tutorials/BoosterTutorials.h"
#include "tests/integration/tutorials/TutorialGame.h"

namespace KelvadoPuzzle::testing {
namespace {

BoosterUIBehavior& Button(BoosterType type) {
    auto* bar = dynamic_cast<BoosterUIController*>(BoosterController::BoosterUIController.Get());
    BoosterUIBehavior* button = bar ? bar->GetPanel(type) : nullptr;
    if (!button) throw std::runtime_error("no bar button");
    return *button;
}

// A player at `level` with these boosters unlocked and stocked, past the first-level tutorial.
TutorialGame PlayerWith(int level, std::vector<std::pair<BoosterType, int>> stocks) {
    return TutorialGame(level, [stocks] {
        SetFinished(TutorialID::FirstLevel, true);
        for (auto [type, stock] : stocks) {
            PrefManager::SetInt(SaveKeys::Booster(type), stock);
            PrefManager::SetInt(SaveKeys::Unlocked(type), 1);
        }
    });
}

int Stock(BoosterType type) { return BoosterController::GetBoosterSettings(type)->Save(); }

// The third level carries a recorded move, so the undo booster has something to take back.
TEST(BoosterTutorial, UndoIsShownUsedOnceForFreeAndRecorded) {
    TutorialGame t = PlayerWith(3, {{BoosterType::Undo, 3}});
    t.game.StartLevel();
    ASSERT_TRUE(TutorialController::TutorialActive());
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Pause);
    TutorialOverlayPopup& overlay = TutorialGame::Overlay();
    EXPECT_EQ(overlay.messageBoxText->text(), "Tap on <color=#0000FF>UNDO</color> to select it!");
    EXPECT_TRUE(TutorialGame::Shown(overlay.arrowDown));
    EXPECT_TRUE(Button(BoosterType::Undo).freeTag->activeSelf());

    t.TapElement(Button(BoosterType::Undo).gameObject());
    ASSERT_TRUE(UIController::IsPageDisplayed<BoosterGuidePopUp>());
    EXPECT_FALSE(TutorialGame::Shown(overlay.backImage));
    EXPECT_FALSE(TutorialGame::Shown(overlay.messageBox));
    t.TapElement(*UIController::GetPage<BoosterGuidePopUp>()->undoButton);
    t.game.StepSeconds(1.0);
    EXPECT_EQ(UndoManager::MoveCount(), 0) << "the recorded move was not taken back";
    EXPECT_EQ(Stock(BoosterType::Undo), 3);
    EXPECT_TRUE(Finished(TutorialID::Undo));
    EXPECT_FALSE(TutorialController::TutorialActive());
}

// A tap at zero stock opens the purchase popup, which could not close while the tutorial runs.
TEST(BoosterTutorial, DoesNotStartAtZeroStock) {
    TutorialGame t = PlayerWith(3, {{BoosterType::Undo, 0}});
    t.game.StartLevel();
    t.game.Step(3);
    EXPECT_FALSE(TutorialController::TutorialActive());
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Playing);
    EXPECT_FALSE(TutorialGame::Shown(TutorialGame::Overlay().backImage));
    EXPECT_FALSE(Finished(TutorialID::Undo));
}

// With no move recorded the undo tutorial waits for a later notification.
TEST(BoosterTutorial, UndoWaitsForARecordedMove) {
    TutorialGame t = PlayerWith(4, {{BoosterType::Undo, 3}});
    t.game.StartLevel();
    t.game.Step(3);
    EXPECT_FALSE(TutorialController::TutorialActive());
    auto moves = [] {
        BoardState board;
        for (auto& box : GameManager::BlockControllers) board.boxes.push_back(box->Data().State());
        return board.LegalMoves();
    }();
    ASSERT_FALSE(moves.empty());
    t.Move(moves.front().first, moves.front().second);
    BoosterController::Instance->ShowTutorials(BoosterType::Undo);
    t.game.Step(2);
    EXPECT_TRUE(TutorialController::TutorialActive());
}

// Shuffle and recolor due at one level start: the shuffle (first in the bar) runs, the recolor
// waits and starts a quarter second after the shuffle has been used.
TEST(BoosterTutorial, TwoBoostersAtOnceRunOneAfterTheOther) {
    TutorialGame t = PlayerWith(7, {{BoosterType::Shuffle, 3}, {BoosterType::Recolor, 3}});
    t.game.StartLevel();
    ASSERT_TRUE(TutorialController::TutorialActive());
    EXPECT_EQ(TutorialController::TutorialQueue, std::deque<BoosterType>{BoosterType::Recolor});
    EXPECT_EQ(TutorialGame::Overlay().messageBoxText->text(), "Tap on <color=#0000FF>SHUFFLE</color> to select it!");

    t.TapElement(Button(BoosterType::Shuffle).gameObject());
    ASSERT_EQ(GameManager::GetGameMode(), GameMode::Shuffle);
    int shufflable = -1;
    for (int i = 0; i < static_cast<int>(GameManager::BlockControllers.size()) && shufflable < 0; ++i) {
        const BoxState state = GameManager::BoxAt(i)->Data().State();
        std::set<int> colours(state.blockColorsIndex.begin(), state.blockColorsIndex.end());
        if (!state.isLocked && state.NumberOfTotalBlocks() > 2 && colours.size() > 1) shufflable = i;
    }
    ASSERT_GE(shufflable, 0);
    t.TapBox(shufflable);
    EXPECT_TRUE(Finished(TutorialID::Shuffle));
    EXPECT_EQ(Stock(BoosterType::Shuffle), 3);
    EXPECT_FALSE(Finished(TutorialID::Recolor));
    t.game.StepSeconds(0.2);
    EXPECT_NE(TutorialGame::Overlay().messageBoxText->text(), "Tap on <color=#0000FF>RECOLOR</color> to select it!");
    t.game.StepUntil([] { return TutorialController::TutorialActive(); }, 2.0);
    EXPECT_EQ(TutorialGame::Overlay().messageBoxText->text(), "Tap on <color=#0000FF>RECOLOR</color> to select it!");
    EXPECT_TRUE(TutorialController::TutorialQueue.empty());
}

// A booster granted before its tutorial ran: the tutorial is finished and never shown.
TEST(BoosterTutorial, AGrantFinishesItUnseen) {
    TutorialGame t = PlayerWith(3, {});
    BoosterController::IncrementBooster(BoosterType::Undo, 2);
    EXPECT_TRUE(Finished(TutorialID::Undo));
    t.game.StartLevel();
    t.game.Step(3);
    EXPECT_FALSE(TutorialController::TutorialActive());
}

// The add-box booster has no bar button: its tutorial would point at nothing.
TEST(BoosterTutorial, NeverStartsForAHiddenButton) {
    TutorialGame t = PlayerWith(3, {{BoosterType::AddBox, 2}});
    t.game.StartLevel();
    t.game.Step(3);
    EXPECT_FALSE(TutorialController::TutorialActive());
    EXPECT_FALSE(Finished(TutorialID::AddBox));
}

TEST(BoosterTutorial, TheHighlightColourBecomesAHexTag) {
    EXPECT_EQ(BoosterTutorial::ColorTag({0, 0, 1, 1}), "#0000FF");
    EXPECT_EQ(BoosterTutorial::ColorTag({1.5f, 0.5f, -1, 0}), "#FF7F00");
}

}  // namespace
}  // namespace KelvadoPuzzle::testing
