#include "src/shell/pages/LevelPlayPopup.h"

#include <string>

#include "src/puzzle/level/GameManager.h"
#include "src/puzzle/level/LevelManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/pages/PageAnimations.h"
#include "src/shell/ui/ShellHooks.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void LevelPlayPopup::Init() {
    if (onBackButton) onBackButton->onClick.SetListener("LevelPlayPopup.Back", [this] { BackgroundClick(); });
    if (onCloseButton) onCloseButton->onClick.SetListener("LevelPlayPopup.Close", [this] { BackClick(); });
    if (playLevel) playLevel->onClick.SetListener("LevelPlayPopup.Play", [this] { PlayLevel(); });
    CoreExtensions::AddScaler(onCloseButton.Get(), ButtonShape::Round);
    CoreExtensions::AddScaler(playLevel.Get(), ButtonShape::Rectangle);
}

void LevelPlayPopup::OnPageResume() {
    if (headerText) headerText->SetText("Level " + std::to_string(GameManager::LevelIndex()));
    for (auto* row : {&blockObject, &lockObject, &invisibleObject})
        if (*row) (*row)->SetActive(false);
    // Loading the goals also tells the level screen's top bar which counters to show.
    _goalLoaded.Disconnect();
    _goalLoaded = LevelManager::OnLevelGoalLoaded.Subscribe(*this, [this] { UpdatePopupUI(); });
    LevelManager::OpenLevelPlay();
}

void LevelPlayPopup::UpdatePopupUI() {
    _goalLoaded.Disconnect();
    auto showRow = [](engine::Ref<engine::GameObject>& row, engine::Ref<engine::Text>& text, int count) {
        if (count <= 0) return;
        if (row) row->SetActive(true);
        if (text) text->SetText(std::to_string(count));
    };
    showRow(blockObject, blockScoreText, GameManager::BlockGoalScore());
    showRow(lockObject, lockScoreText, GameManager::LockGoalScore());
    showRow(invisibleObject, invisibleScoreText, GameManager::InvisibleGoalScore());
}

void LevelPlayPopup::OnDisable() { _goalLoaded.Disconnect(); }

void LevelPlayPopup::PlayShowAnimation() {
    if (animTarget) PageAnimations::ScaleIn(*animTarget);
}

void LevelPlayPopup::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    if (animTarget) PageAnimations::ScaleOut(*animTarget, std::move(onAnimationComplete));
    else if (onAnimationComplete) onAnimationComplete();
}

void LevelPlayPopup::PlayLevel() {
    ShellHooks::PlaySound("touch");
    if (!ShellHooks::HasLives()) {
        UIController::HidePage<LevelPlayPopup>([] { UIController::ShowPageByClassName("NoMoreLivesPopup"); });
        return;
    }
    ShellHooks::TakeLife();
    GameManager::SetIsLevelScreen(true);
}

}  // namespace KelvadoPuzzle
