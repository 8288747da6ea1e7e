/*
 * Showing the tab unlocks the reached skins before the grid is built, because each item reads its
 * lock state as it is initialised, then keeps one wallet subscription until it hides.
 */
#include "src/progression/skins/CollectionPanel.h"

#include <string>

#include "src/progression/coins/CoinManager.h"
#include "src/progression/skins/SkinController.h"

namespace KelvadoPuzzle {

void CollectionPanel::PlayShowAnimation() {
    UIPage::PlayShowAnimation();
    if (SkinController* skins = SkinController::Instance.Get()) skins->UpdateAutoUnlocks();
    if (skinItemsGrid) skinItemsGrid->Init();
    _coinChanged.Disconnect();
    engine::Ref<CollectionPanel> self(this);
    _coinChanged = CoinManager::UpdateCoin.Subscribe(*this, [self] {
        if (self) self->UpdateCoin();
    });
    // The subscription reports only later changes, so the balance is drawn once here.
    UpdateCoin();
}

void CollectionPanel::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    _coinChanged.Disconnect();
    if (onAnimationComplete) onAnimationComplete();
}

void CollectionPanel::UpdateCoin() {
    if (coinText) coinText->SetText(std::to_string(CoinManager::GoldCoin()));
}

}  // namespace KelvadoPuzzle
