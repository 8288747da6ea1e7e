/*
 * Runs the continue offer from its data to its outcome. SetData picks the entry for the kind of
 * loss and keeps a copy in currentPopupData, which a purchase later reads for its price, kind and
 * reward. With enough coins the purchase applies the effect, then takes the coins, then tells
 * BackHandler to remove the screen; with too few, this page gives way to the shop.
 */
#include "src/shell/pages/ContinueOnFailedPopup.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "src/progression/coins/CoinManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {
namespace {

// Optional: without it the offer keeps its authored icon and a purchase says it cannot recolour.
IRecolorOffer* RecolorOffer() {
    return engine::UseService<IRecolorOffer>(engine::WhenMissing::Ignore);
}

}  // namespace

void ContinueOnFailedPopup::Init() {
    if (onCloseButton) onCloseButton->onClick.SetListener("ContinueOnFailedPopup.Close", [this] { OnClose(); });
    if (onCoinBox) onCoinBox->onClick.SetListener("ContinueOnFailedPopup.CoinBox", [this] { OnCoinBox(); });
    if (onPurchase) onPurchase->onClick.SetListener("ContinueOnFailedPopup.Purchase", [this] { OnPurchasePlayGame(); });
    CoreExtensions::AddScaler(onCloseButton.Get(), ButtonShape::Round);
    CoreExtensions::AddScaler(onCoinBox.Get(), ButtonShape::Rectangle);
    CoreExtensions::AddScaler(onPurchase.Get(), ButtonShape::Rectangle);
    // Saved before an offer can replace the sprite, so that SetData can put it back after a
    // booster icon was shown.
    if (icon) _authoredIcon = icon->sprite();
}

void ContinueOnFailedPopup::SetData(LevelFailedType type) {
    const ContinuePopupData* entry = database.Find(type);
    if (!entry) {
        // Without an offer for this loss there is nothing to buy; the close still leads on.
        engine::Log::Error("[Continue Popup]: no offer for {0}", ToString(type));
        // Dropping the previous offer makes OnPurchasePlayGame return early, so the price of an
        // earlier loss cannot be charged.
        currentPopupData.reset();
        if (onPurchase) onPurchase->SetInteractable(false);
        return;
    }
    currentPopupData = *entry;
    std::optional<engine::Sprite> boosterIcon;
    // Only a NoColorMatch offer asks for the booster's icon. For another loss, or when no icon
    // comes back, the authored sprite is restored, because the page may still show the icon of its
    // last use.
    if (IRecolorOffer* recolor = RecolorOffer(); type == LevelFailedType::NoColorMatch && recolor)
        boosterIcon = recolor->RecolorBoosterIcon();
    if (icon) icon->SetSprite(boosterIcon ? *boosterIcon : _authoredIcon);
    if (onPurchase) onPurchase->SetInteractable(true);
    if (title) title->SetText(currentPopupData->title);
    if (description) description->SetText(currentPopupData->description);
    if (coins) coins->SetText(std::to_string(currentPopupData->coins));
}

void ContinueOnFailedPopup::PlayShowAnimation() {
    AudioManager::Play("levelFail");
    UIPage::PlayShowAnimation();
    if (coinBoxText) coinBoxText->SetText(std::to_string(CoinManager::GoldCoin()));
}

void ContinueOnFailedPopup::OnPurchasePlayGame() {
    AudioManager::Play("touch");
    if (!currentPopupData) return;
    // Copied before the effect runs, so the amount charged is the one the balance check saw.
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
    if (IRecolorOffer* recolor = RecolorOffer()) recolor->RecolorBoard();
    else engine::Log::Warning("[Continue Popup]: the recolor booster is not available");
}

void ContinueOnFailedPopup::GetMoves() {
    // Adds to the moves left rather than replacing them: 0 left and a rewardCount of 5 give 5. An
    // offer must be set, which the caller has checked.
    GameManager::SetMovesScore(GameManager::MovesScore() + currentPopupData->rewardCount);
}

void ContinueOnFailedPopup::OnCoinBox() {
    AudioManager::Play("touch");
    HideThenShowShop();
}

void ContinueOnFailedPopup::OnClose() {
    AudioManager::Play("touch");
    BackHandler::BackEvent();
}

void ContinueOnFailedPopup::HideThenShowShop() {
    // The shop is opened from the hide callback, not straight after the call, so that it follows
    // this page instead of competing with it.
    UIController::HidePage<ContinueOnFailedPopup>([] { UIController::ShowPageByClassName(ShopPopupClassName); });
}

}  // namespace KelvadoPuzzle
