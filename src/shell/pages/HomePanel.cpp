#include "src/shell/pages/HomePanel.h"

#include <string>

#include "engine/tween/Tween.h"
#include "src/progression/save/GamePrefs.h"
#include "src/shell/pages/LevelPlayPopup.h"
#include "src/shell/pages/MainPanels.h"
#include "src/shell/ui/NavigationBar.h"
#include "src/shell/ui/ShellHooks.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void HomePanel::Init() {
    if (LevelPlayButton) LevelPlayButton->onClick.SetListener("HomePanel.Play", [this] { LevelButtonClick(); });
    if (CoinBoxButton) CoinBoxButton->onClick.SetListener("HomePanel.CoinBox", [this] { OnCoinBox(); });
}

void HomePanel::PlayShowAnimation() {
    if (levelText) levelText->SetText("Level " + std::to_string(GamePrefs::LevelIndex()));
    if (topBar) {
        topBar->gameObject().SetActive(true);
        engine::Tween::Kill(*topBar);
        engine::Tween::AnchorPosY(*topBar, TopBarShownY, 0.2f).SetEase(engine::Ease::OutBack);
    }
    if (levelButton) {
        engine::Tween::Kill(*levelButton);
        engine::Tween::AnchorPosY(*levelButton, LevelButtonShownY, 0.2f).SetEase(engine::Ease::OutBack);
    }
}

void HomePanel::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    StopAnimations();
    if (topBar) {
        topBar->SetAnchoredPositionY(TopBarHiddenY);
        topBar->gameObject().SetActive(false);
    }
    if (levelButton) levelButton->SetAnchoredPositionY(LevelButtonHiddenY);
    if (onAnimationComplete) onAnimationComplete();
}

void HomePanel::StopAnimations() {
    if (topBar) engine::Tween::Kill(*topBar);
    if (levelButton) engine::Tween::Kill(*levelButton);
}

void HomePanel::LevelButtonClick() {
    ShellHooks::PlaySound("touch");
    UIController::ShowPage<LevelPlayPopup>();
}

void HomePanel::OnCoinBox() {
    if (NavigationBar* bar = NavigationBar::Instance()) bar->SelectTab(NavigationType::Shop);
    else UIController::ShowPage<ShopPanel>();
}

}  // namespace KelvadoPuzzle
