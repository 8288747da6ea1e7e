/*
 * Drives the home screen's entrance, its exit and its buttons. PlayShowAnimation slides in the top
 * bar and the level button, and the end of the button's tween starts ShowCoinAnimationRoutine.
 * That coroutine is static and holds the panel as a Ref, which it tests after each wait, since the
 * panel can be destroyed in the meantime. StopAnimations ends the coroutine and the tweens
 * together, and PlayHideAnimation relies on it before placing the parts off screen.
 */
#include "src/shell/pages/HomePanel.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/pages/LevelPlayPopup.h"
#include "src/shell/pages/MainPanels.h"
#include "src/shell/pages/NavigationBar.h"
#include "src/progression/skins/SkinController.h"
#include "src/progression/skins/SkinUnlockedPopup.h"
#include "src/shell/settings/SettingPopup.h"
#include "src/shell/ui/IBoosterScreen.h"
#include "src/shell/ui/ILives.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {
namespace {

void SetRaycastBlocker(bool active) {
    if (IBoosterScreen* boosters = engine::UseService<IBoosterScreen>()) boosters->SetRaycastBlocker(active);
}

}  // namespace

void HomePanel::Init() {
    if (CoinBoxButton) CoinBoxButton->onClick.SetListener("HomePanel.CoinBox", [this] { OnCoinBox(); });
    if (LivesBoxButton) LivesBoxButton->onClick.SetListener("HomePanel.LivesBox", [this] { OnLivesBoxClick(); });
    if (LevelPlayButton) LevelPlayButton->onClick.SetListener("HomePanel.Play", [this] { LevelButtonClick(); });
    if (SettingButton) SettingButton->onClick.SetListener("HomePanel.Setting", [this] { OnSetting(); });
    CoreExtensions::AddScaler(LevelPlayButton.Get(), ButtonShape::Rectangle);
}

void HomePanel::PlayShowAnimation() {
    if (levelText) levelText->SetText("Level " + std::to_string(GameManager::LevelIndex()));
    if (topBar) {
        topBar->gameObject().SetActive(true);
        // A tween left over from an earlier show would move the same position as the new one, so
        // it is ended first.
        engine::Tween::Kill(*topBar);
        engine::Tween::AnchorPosY(*topBar, TopBarShownY, 0.2f).SetEase(engine::Ease::OutBack);
    }
    engine::Ref<HomePanel> self(this);
    auto startArrival = [self] {
        // The tween may complete when the panel is already destroyed or inactive, and then no
        // arrival must start. An arrival from an earlier show is stopped so that two never run
        // side by side.
        if (!self || !self->gameObject().activeInHierarchy()) return;
        self->StopCoroutine(self->showCoinRoutine);
        self->showCoinRoutine = self->StartCoroutine(ShowCoinAnimationRoutine(self));
    };
    if (levelButton) {
        engine::Tween::Kill(*levelButton);
        engine::Tween::AnchorPosY(*levelButton, LevelButtonShownY, 0.2f)
            .SetEase(engine::Ease::OutBack)
            .OnComplete(startArrival);
    } else {
        // With no button there is no tween to complete, so the arrival has to be started directly.
        startArrival();
    }
}

// Coins first (input blocked until they have arrived), then a newly reached skin, then the
// booster unlock offer.
engine::Routine HomePanel::ShowCoinAnimationRoutine(engine::Ref<HomePanel> self) {
    SetRaycastBlocker(true);
    IBoosterScreen* boosters = engine::UseService<IBoosterScreen>();
    // The booster and skin questions are asked before the coins fly and the answers kept, so the
    // steps after the wait follow what was true at the start of the arrival.
    const bool boostersUnlockable = boosters && boosters->HasUnlockableBoosters();
    SkinController* skins = SkinController::Instance.Get();
    const std::optional<BackgroundSkinData> newSkin = skins ? skins->CheckForNewUnlockedSkin() : std::nullopt;
    if (!boostersUnlockable && !newSkin) SetRaycastBlocker(false);

    // Skipped when nothing is pending or when a coin animation is already running, so the same
    // amount is not sent flying a second time.
    if (const int pending = CoinManager::PendingCoinAddition(); pending > 0 && !CoinManager::IsAnimating()) {
        AudioManager::Play("coins");
        // Shared ownership lets the event handler and the wait condition each keep the flag alive,
        // whichever of them is destroyed last.
        auto finished = std::make_shared<bool>(false);
        // Subscribed before AddCoinsAnim, so that a finish raised during that very call is still
        // noticed. The connection ends with this block.
        engine::ScopedConnection done = CoinManager::OnCoinAnimationFinished.Subscribe([finished] { *finished = true; });
        CoinManager::AddCoinsAnim(pending, true);
        // A deadline keeps the arrival from hanging if the finish event never comes: with the
        // clock at 12.0 it is 17.0. Passing it only logs a warning, and the skin and booster steps
        // still follow.
        const double timeout = engine::App::Current().time().realtimeSinceStartup() + CoinAnimationTimeoutSeconds;
        // Named first: g++ 12 mishandles a capturing lambda made inside a co_await expression.
        std::function<bool()> arrivedOrTimedOut = [finished, timeout] {
            return *finished || engine::App::Current().time().realtimeSinceStartup() >= timeout;
        };
        co_await engine::WaitUntil(std::move(arrivedOrTimedOut));
        if (!*finished) engine::Log::Warning("Coin animation timeout!");
    }
    // Released before the panel is tested, so input comes back even if the panel was destroyed
    // during the wait.
    SetRaycastBlocker(false);
    if (!self) co_return;
    if (newSkin) co_await ShowSkinUnlocked(*newSkin);
    if (!self) co_return;
    if (!boostersUnlockable) co_return;
    // The service is looked up again because the pointer taken at the start may no longer be valid
    // after the waits.
    if (IBoosterScreen* unlock = engine::UseService<IBoosterScreen>()) unlock->OpenUnlockBoosterPopup();
}

// Shows the new skin's popup and waits until it has closed (at once when there is none).
engine::Routine HomePanel::ShowSkinUnlocked(BackgroundSkinData skin) {
    auto closed = std::make_shared<bool>(false);
    SkinUnlockedPopup* popup = UIController::GetPage<SkinUnlockedPopup>();
    if (!popup) co_return;
    // Connected before the page is shown, so that even an immediate close is seen. The connection
    // lives in the coroutine and lasts until the wait is over.
    engine::ScopedConnection done = popup->OnPopupClosed.Subscribe(*popup, [closed] { *closed = true; });
    UIController::ShowPage<SkinUnlockedPopup>(std::move(skin));
    std::function<bool()> isClosed = [closed] { return *closed; };
    co_await engine::WaitUntil(std::move(isClosed));
}

// Hides without a tween: the parts jump to their hidden positions and the callback runs before
// this returns. Running tweens must be stopped first, or they would move the parts back
// afterwards.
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
    // The arrival may hold the input blocker; stopping it must not leave the screen frozen.
    if (showCoinRoutine.IsRunning()) SetRaycastBlocker(false);
    // The blocker was tested just above because IsRunning tells whether an arrival was cut short
    // only while the routine has not yet been stopped.
    StopCoroutine(showCoinRoutine);
    showCoinRoutine = {};
    LivesSystem::StopAllAnimation();
    if (topBar) engine::Tween::Kill(*topBar);
    if (levelButton) engine::Tween::Kill(*levelButton);
}

void HomePanel::StopCoinAnimation() {
    if (coinUIController) coinUIController->StopCoinAnimation();
}

void HomePanel::LevelButtonClick() {
    AudioManager::Play("touch");
    StopCoinAnimation();
    UIController::ShowPage<LevelPlayPopup>();
}

void HomePanel::OnCoinBox() {
    StopCoinAnimation();
    if (NavigationBar* bar = NavigationBar::Instance()) bar->SelectTab(NavigationType::Shop);
    else UIController::ShowPage<ShopPanel>();
}

void HomePanel::OnLivesBoxClick() {
    // With lives full or infinite, or without a lives service, the tap does nothing; returning
    // here also skips the touch sound.
    if (ILives* lives = engine::UseService<ILives>(); !lives || lives->LivesFullOrInfinite()) return;
    StopCoinAnimation();
    AudioManager::Play("touch");
    UIController::ShowPageByClassName("NoMoreLivesPopup");
}

void HomePanel::PlayLevelButtonParticles() {
    if (levelButtonPartical && levelButtonPartical->gameObject().activeInHierarchy()) levelButtonPartical->Play();
}

void HomePanel::OnSetting() {
    AudioManager::Play("touch");
    StopCoinAnimation();
    UIController::ShowPage<SettingPopup>();
}

}  // namespace KelvadoPuzzle
