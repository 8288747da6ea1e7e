#include "src/shell/pages/LevelFailedPopup.h"

#include <string>

#include "src/progression/save/EventManager.h"
#include "src/puzzle/level/GameManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/pages/PageAnimations.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/ShellHooks.h"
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
    ShellHooks::PlaySound("levelFail");
    if (animTarget) PageAnimations::ScaleIn(*animTarget);
}

void LevelFailedPopup::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    if (animTarget) PageAnimations::ScaleOut(*animTarget, std::move(onAnimationComplete));
    else if (onAnimationComplete) onAnimationComplete();
}

void LevelFailedPopup::TryAgainLevel() {
    ShellHooks::PlaySound("touch");
    if (!ShellHooks::HasLives()) {
        UIController::HidePage<LevelFailedPopup>([] { UIController::ShowPageByClassName("NoMoreLivesPopup"); });
        return;
    }
    BackHandler::RemoveRecentlyScreen();
    ShellHooks::TakeLife();
    EventManager::RestartLevel.Raise();
}

}  // namespace KelvadoPuzzle
