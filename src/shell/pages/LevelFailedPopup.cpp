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
    auto showRow = [](engine::Ref<engine::GameObject>& row, bool show) {
        if (row) row->SetActive(show);
    };
    showRow(blockFailedObject, GameManager::BlockScore() > 0);
    showRow(lockFailedObject, GameManager::LockScore() > 0);
    showRow(invisibleFailedObject, GameManager::InvisibleScore() > 0);
}

void LevelFailedPopup::PlayShowAnimation() {
    AudioManager::Play("levelFail");
    UIPage::PlayShowAnimation();
}

void LevelFailedPopup::TryAgainLevel() {
    AudioManager::Play("touch");
    ILives* lives = engine::UseService<ILives>();
    if (lives && !lives->HasLives()) {
        UIController::HidePage<LevelFailedPopup>([] { UIController::ShowPageByClassName("NoMoreLivesPopup"); });
        return;
    }
    BackHandler::RemoveRecentlyScreen();
    if (lives) lives->TakeLife();
    EventManager::RestartLevel.Raise();
}

}  // namespace KelvadoPuzzle
