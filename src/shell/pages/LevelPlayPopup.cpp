#include "src/shell/pages/LevelPlayPopup.h"

#include <string>

#include "src/progression/save/GamePrefs.h"
#include "src/puzzle/level/LevelManager.h"
#include "src/shell/pages/PageAnimations.h"
#include "src/shell/ui/ShellHooks.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void LevelPlayPopup::Init() {
    if (onBackButton) onBackButton->onClick.SetListener("LevelPlayPopup.Back", [this] { BackgroundClick(); });
    if (onCloseButton) onCloseButton->onClick.SetListener("LevelPlayPopup.Close", [this] { BackClick(); });
    if (playLevel) playLevel->onClick.SetListener("LevelPlayPopup.Play", [this] { PlayLevel(); });
}

void LevelPlayPopup::OnPageResume() {
    if (headerText) headerText->SetText("Level " + std::to_string(GamePrefs::LevelIndex()));
    // Loads the level's goals, so the level screen's top bar knows which counters to show.
    // FIXME: the preview's own goal rows (subscribed to OnLevelGoalLoaded) come with the full popup.
    LevelManager::OpenLevelPlay();
}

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
    GamePrefs::SetIsLevelScreen(true);
}

}  // namespace KelvadoPuzzle
