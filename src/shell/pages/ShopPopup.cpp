/*
 * Fills the shop on each show and follows the coin balance from show to hide.
 */
#include "src/shell/pages/ShopPopup.h"

#include <string>

#include "src/progression/coins/CoinManager.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/pages/ShopItems.h"

namespace KelvadoPuzzle {

void ShopPopup::Init() {
    if (onCloseButton) onCloseButton->onClick.SetListener("ShopPopup.Close", [this] { BackClick(); });
    CoreExtensions::AddScaler(onCloseButton.Get(), ButtonShape::Round);
}

void ShopPopup::PlayShowAnimation() {
    ShowShopContent(comingSoon.Get(), content.Get());
    UIPage::PlayShowAnimation();
    // Drops the subscription of an earlier show that was not followed by a hide.
    _coinUpdated.Disconnect();
    _coinUpdated = CoinManager::UpdateCoin.Subscribe(*this, [this] { UpdateCoinText(); });
    // The event only tells of later changes, so the present balance is written here.
    UpdateCoinText();
}

void ShopPopup::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    // Disconnected before the hide motion, so the text no longer changes while the page leaves.
    _coinUpdated.Disconnect();
    if (AudioManager* audio = AudioManager::Instance()) audio->StopSFX();
    UIPage::PlayHideAnimation(std::move(onAnimationComplete));
}

void ShopPopup::UpdateCoinText() {
    if (coinText) coinText->SetText(std::to_string(CoinManager::GoldCoin()));
}

}  // namespace KelvadoPuzzle
