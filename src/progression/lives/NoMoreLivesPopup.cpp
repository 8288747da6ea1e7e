/*
 * Runs the dialog from three sources: button listeners set in Init, LivesSystem status events
 * received while the component is enabled, and a coroutine that ticks the clock hand. Init and
 * OnPageResume also push the current status through OnStatusChanged, so the texts are right
 * without waiting for an event. Showing the page starts the clock; hiding it or stopping its
 * animations ends it.
 */
#include "src/progression/lives/NoMoreLivesPopup.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void NoMoreLivesPopup::Init() {
    if (onBackButton) onBackButton->onClick.SetListener("NoMoreLives.Back", [this] { BackgroundClick(); });
    if (onCloseButton) onCloseButton->onClick.SetListener("NoMoreLives.Close", [this] { BackClick(); });
    if (onCoinBox) onCoinBox->onClick.SetListener("NoMoreLives.CoinBox", [this] { OnCoinBox(); });
    if (onRefillCoins) onRefillCoins->onClick.SetListener("NoMoreLives.Refill", [this] { RefillLives(); });
    CoreExtensions::AddScaler(onCloseButton.Get(), ButtonShape::Round);
    CoreExtensions::AddScaler(onRefillCoins.Get(), ButtonShape::Rectangle);
    if (LivesSystem::IsInitialized()) OnStatusChanged(LivesSystem::Status());
}

void NoMoreLivesPopup::OnEnable() {
    _statusChanged =
        LivesSystem::StatusChanged.Subscribe(*this, [this](const LivesStatus& status) { OnStatusChanged(status); });
}

void NoMoreLivesPopup::OnDisable() { _statusChanged.Disconnect(); }

void NoMoreLivesPopup::OnPageResume() {
    // Ticks turn the hand relative to where it stands, so it is put back to zero here. Four ticks
    // of -90 degrees make one full turn.
    if (livesWatchLine) livesWatchLine->SetLocalRotationZ(0);
    SetFreeLivesData();
    SetRefillerData();
    LivesSystem::ResumeTimers();
    if (LivesSystem::IsInitialized()) OnStatusChanged(LivesSystem::Status());
}

void NoMoreLivesPopup::SetFreeLivesData() {
    if (freeLives)
        freeLives->SetText(engine::Format("{0} {1}", freeLivesCount, freeLivesCount == 1 ? "Free Life" : "Free Lives"));
}

void NoMoreLivesPopup::SetRefillerData() {
    if (refillCoinText) refillCoinText->SetText(engine::Format("{0}", refillCoins));
}

void NoMoreLivesPopup::PlayShowAnimation() {
    UIPage::PlayShowAnimation();
    StartClockAnimation();
    if (livesCoinText) livesCoinText->SetText(std::to_string(CoinManager::GoldCoin()));
}

void NoMoreLivesPopup::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    StopClockAnimation();
    UIPage::PlayHideAnimation(std::move(onAnimationComplete));
}

void NoMoreLivesPopup::StopAnimations() {
    StopClockAnimation();
    LivesSystem::StopAllAnimation();
    UIPage::StopAnimations();
}

// With a maximum of 5, a count of 2 gives "More Lives!" and 0 gives "No More Lives!"; at 5 the
// title is left alone and the page closes.
void NoMoreLivesPopup::OnStatusChanged(const LivesStatus& status) {
    if (livesCount) livesCount->SetText(std::to_string(status.LivesCount));
    // While no new-life timer runs, the last countdown text stays as it was.
    if (status.NewLifeTimerEnabled && livesTimer) livesTimer->SetText(LivesSystem::GetFormatedTime(status.NewLifeTime));
    if (status.LivesCount < LivesSystem::MaxLivesCount()) {
        if (livesTitle) livesTitle->SetText(status.LivesCount > 0 ? "More Lives!" : "No More Lives!");
    } else if (IsPageDisplayed()) {
        // The displayed test matters because Init can deliver a full status before the page is
        // shown.
        BackHandler::RemoveRecentlyScreen();
    }
}

// The shop opens from the callback given to HidePage. The callback captures nothing, so it does
// not depend on this popup.
void NoMoreLivesPopup::HideThenShowShop() {
    UIController::HidePage<NoMoreLivesPopup>([] { UIController::ShowPageByClassName(ShopPopupClassName); });
}

void NoMoreLivesPopup::OnCoinBox() {
    AudioManager::Play("touch");
    HideThenShowShop();
}

// A wallet equal to the price is enough: at a price of 100, 99 coins lead to the shop and 100 buy
// the refill. Texts and closing are left to OnStatusChanged.
void NoMoreLivesPopup::RefillLives() {
    AudioManager::Play("touch");
    if (CoinManager::GoldCoin() < refillCoins) {
        HideThenShowShop();
        return;
    }
    CoinManager::SubtractCoins(refillCoins);
    LivesSystem::RefillLives();
}

// Stopping first keeps a single routine: overwriting the handle of a running one would leave it
// ticking with no way to stop it.
void NoMoreLivesPopup::StartClockAnimation() {
    StopClockAnimation();
    _clockRoutine = StartCoroutine(ClockTickRoutine(this));
}

// The hand's tween runs apart from the coroutine, so it is killed too; otherwise a turn already
// begun would go on.
void NoMoreLivesPopup::StopClockAnimation() {
    if (_clockRoutine.IsRunning()) StopCoroutine(_clockRoutine);
    _clockRoutine = {};
    _handTween.Kill();
}

// Static, with the popup passed as a Ref kept in the coroutine's frame, so each resume can test
// it. The wait comes first: the hand first moves after 1 second, then turns for 0.3 and rests for
// 0.7.
engine::Routine NoMoreLivesPopup::ClockTickRoutine(engine::Ref<NoMoreLivesPopup> self) {
    while (self) {
        co_await engine::WaitForSeconds(ClockTickInterval);
        if (!self) co_return;
        if (self->livesWatchLine)
            self->_handTween = engine::Tween::LocalRotateZBy(self->livesWatchLine, ClockTickDegrees, ClockTickDuration)
                                   .SetEase(engine::Ease::Linear);
    }
}

}  // namespace KelvadoPuzzle
