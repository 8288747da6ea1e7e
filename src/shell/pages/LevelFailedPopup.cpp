/*
 * Shows what was left of each goal after a loss and handles the retry. The rows and the level
 * number are refreshed in OnPageResume from GameManager's values at that moment. TryAgainLevel has
 * two ends: it takes a life and raises RestartLevel, or, with no lives left, gives way to the
 * lives popup.
 */
#include "src/shell/pages/LevelFailedPopup.h"

#include <string>

#include "engine/core/App.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/ui/ILives.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void LevelFailedPopup::Init() {
    if (onCloseButton) onCloseButton->onClick.SetListener("LevelFailedPopup.Close", [this] { BackClick(); });
    if (onTryAgain) onTryAgain->onClick.SetListener("LevelFailedPopup.TryAgain", [this] { TryAgainLevel(); });
    CoreExtensions::AddScaler(onCloseButton.Get(), ButtonShape::Round);
    CoreExtensions::AddScaler(onTryAgain.Get(), ButtonShape::Rectangle);
}

void LevelFailedPopup::OnPageResume() {
    if (headerFailedText) headerFailedText->SetText("Level " + std::to_string(GameManager::LevelIndex()));
    // Switches a row both ways, so one shown after an earlier loss goes away once its goal is met.
    // With 3 blocks and 0 locks left, only the block row of those two appears.
    auto showRow = [](engine::Ref<engine::GameObject>& row, engine::Ref<engine::Text>& text, int left) {
        if (row) row->SetActive(left > 0);
        if (text && left > 0) text->SetText(std::to_string(left));
    };
    showRow(blockFailedObject, blockFailedText, GameManager::BlockScore());
    showRow(lockFailedObject, lockFailedText, GameManager::LockScore());
    showRow(invisibleFailedObject, invisibleFailedText, GameManager::InvisibleScore());
}

void LevelFailedPopup::PlayShowAnimation() {
    AudioManager::Play("levelFail");
    UIPage::PlayShowAnimation();
}

void LevelFailedPopup::TryAgainLevel() {
    AudioManager::Play("touch");
    ILives* lives = engine::UseService<ILives>();
    // Without a lives service the retry is not limited, and no life is taken below.
    if (lives && !lives->HasLives()) {
        UIController::HidePage<LevelFailedPopup>([] { UIController::ShowPageByClassName("NoMoreLivesPopup"); });
        return;
    }
    BackHandler::RemoveRecentlyScreen();
    // The life is taken before the restart is announced, so listeners run after that step.
    if (lives) lives->TakeLife();
    EventManager::RestartLevel.Raise();
}

}  // namespace KelvadoPuzzle
