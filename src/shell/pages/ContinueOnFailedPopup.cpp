#include "src/shell/pages/ContinueOnFailedPopup.h"

#include <string>

#include "engine/core/Log.h"
#include "src/progression/coins/CoinManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/ShellHooks.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void ContinueOnFailedPopup::Init() {
    if (onCloseButton) onCloseButton->onClick.SetListener("ContinueOnFailedPopup.Close", [this] { OnClose(); });
    if (onCoinBox) onCoinBox->onClick.SetListener("ContinueOnFailedPopup.CoinBox", [this] { OnCoinBox(); });
    if (onPurchase) onPurchase->onClick.SetListener("ContinueOnFailedPopup.Purchase", [this] { OnPurchasePlayGame(); });
    CoreExtensions::AddScaler(onCloseButton.Get(), ButtonShape::Round);
    CoreExtensions::AddScaler(onCoinBox.Get(), ButtonShape::Rectangle);
    CoreExtensions::AddScaler(onPurchase.Get(), ButtonShape::Rectangle);
    if (icon) _authoredIcon = icon->sprite();
}

void ContinueOnFailedPopup::SetData(LevelFailedType type) {
    const ContinuePopupData* entry = database.Find(type);
    if (!entry) {
        // Without an offer for this loss there is nothing to buy; the close still leads on.
        engine::Log::Error("[Continue Popup]: no offer for {0}", ToString(type));
        currentPopupData.reset();
        if (onPurchase) onPurchase->SetInteractable(false);
        return;
    }
    currentPopupData = *entry;
    std::optional<engine::Sprite> boosterIcon;
    if (type == LevelFailedType::NoColorMatch && recolorBoosterIcon) boosterIcon = recolorBoosterIcon();
    if (icon) icon->SetSprite(boosterIcon ? *boosterIcon : _authoredIcon);
    if (onPurchase) onPurchase->SetInteractable(true);
    if (title) title->SetText(currentPopupData->title);
    if (description) description->SetText(currentPopupData->description);
    if (coins) coins->SetText(std::to_string(currentPopupData->coins));
}

void ContinueOnFailedPopup::PlayShowAnimation() {
    ShellHooks::PlaySound("levelFail");
    UIPage::PlayShowAnimation();
    if (coinBoxText) coinBoxText->SetText(std::to_string(CoinManager::GoldCoin()));
}

void ContinueOnFailedPopup::OnPurchasePlayGame() {
    ShellHooks::PlaySound("touch");
    if (!currentPopupData) return;
    const int price = currentPopupData->coins;
    if (!CoinManager::IsEnoughCoin(price)) {
        HideThenShowShop();
        return;
    }
    if (currentPopupData->type == LevelFailedType::NoColorMatch) Recolor();
    else GetMoves();
    CoinManager::SubtractCoins(price);
    BackHandler::RemoveRecentlyScreen();
}

void ContinueOnFailedPopup::Recolor() {
    if (recolorBoard) recolorBoard();
    else engine::Log::Warning("[Continue Popup]: the recolor booster is not available");
}

void ContinueOnFailedPopup::GetMoves() {
    GameManager::SetMovesScore(GameManager::MovesScore() + currentPopupData->rewardCount);
}

void ContinueOnFailedPopup::OnCoinBox() {
    ShellHooks::PlaySound("touch");
    HideThenShowShop();
}

void ContinueOnFailedPopup::OnClose() {
    ShellHooks::PlaySound("touch");
    BackHandler::BackEvent();
}

void ContinueOnFailedPopup::HideThenShowShop() {
    UIController::HidePage<ContinueOnFailedPopup>([] { UIController::ShowPageByClassName(ShopPopupClassName); });
}

}  // namespace KelvadoPuzzle
