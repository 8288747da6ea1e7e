/*
 * Connects three popups to the booster controller. The guide sets the game mode for the selected
 * booster and sends its buttons to the controller's use and apply calls. The purchase popup closes
 * itself only after a successful purchase. The unlock popup walks through its list page by page,
 * unlocking each booster on its claim but holding back the stock until the last page, when fly-ins
 * take over; closing early credits the held claims directly.
 */
#include "src/boosters/ui/BoosterPopups.h"

#include "engine/core/GameObject.h"
#include "engine/util/Numbers.h"
#include "engine/world/Physics2D.h"
#include "src/boosters/BoosterController.h"
#include "src/puzzle/board/ActionController.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/ui/ITutorialState.h"

namespace KelvadoPuzzle {

// --- guide ---

void BoosterGuidePopUp::Init() {
    if (onBackButton) onBackButton->onClick.SetListener("BoosterGuide.Back", [this] { OnBackground(); });
    if (onUndoButton) onUndoButton->onClick.SetListener("BoosterGuide.Undo", [this] { OnUndoClick(); });
    if (onRecolorButton) onRecolorButton->onClick.SetListener("BoosterGuide.Recolor", [this] { OnRecolorClick(); });
    if (onAddBoxButton) onAddBoxButton->onClick.SetListener("BoosterGuide.AddBox", [this] { OnAddBoxClick(); });
    for (engine::Button* action : {onUndoButton.Get(), onRecolorButton.Get(), onAddBoxButton.Get()})
        CoreExtensions::AddScaler(action, ButtonShape::Rectangle);
}

// Expects one booster at a time: the three action buttons are hidden first, then at most the one
// matching the type is shown again.
void BoosterGuidePopUp::SetData(BoosterSettingsRef settings) {
    for (auto* object : {undoButton.Get(), recolorButton.Get(), addBoxButton.Get()})
        if (object) object->SetActive(false);
    // A null argument leaves the earlier settings, texts and game mode in place, though the
    // buttons are already hidden.
    if (!settings) return;
    _settings = settings;
    if (icon) icon->SetSprite(settings->icon);
    if (title) title->SetText(settings->title);
    if (description) description->SetText(settings->description);
    switch (settings->type) {
        case BoosterType::Shuffle: GameManager::SetGameMode(GameMode::Shuffle); break;
        case BoosterType::Recolor:
            GameManager::SetGameMode(GameMode::Recolor);
            if (recolorButton) recolorButton->SetActive(true);
            break;
        case BoosterType::Undo:
            GameManager::SetGameMode(GameMode::Undo);
            if (undoButton) undoButton->SetActive(true);
            break;
        case BoosterType::AddBox:
            GameManager::SetGameMode(GameMode::AddBox);
            if (addBoxButton) addBoxButton->SetActive(true);
            break;
    }
}

void BoosterGuidePopUp::OnBackground() {
    // Backdrop taps do nothing during a tutorial or before a booster has been set.
    if (TutorialActive() || !_settings) return;
    // The shuffle is applied by tapping a box through this backdrop: such a tap (also on a
    // dimmed box) is the board's, and a booster already applied must not be selected again.
    if (BoosterController::SelectedBooster.Get() != BoosterController::GetBoosterBehavior(_settings->type)) return;
    if (_settings->type == BoosterType::Shuffle) {
        // Casts the tap's ray into the scene; if it meets a box, the tap is left to the board and
        // the selection stays untouched.
        if (auto* actions = engine::FindObjectOfType<ActionController>()) {
            engine::RaycastHit2D hit = engine::Physics2D::GetRayIntersection(actions->GetRay());
            if (hit && hit.gameObject()->GetComponent<BlockController>()) return;
        }
    }
    BoosterController::SelectBooster(_settings->type);
}

void BoosterGuidePopUp::OnUndoClick() { BoosterController::UseElement(); }
// Recolor and add-box act without a tapped box, so they pass null as the element.
void BoosterGuidePopUp::OnRecolorClick() { BoosterController::ApplyToElement(nullptr); }
void BoosterGuidePopUp::OnAddBoxClick() { BoosterController::ApplyToElement(nullptr); }

// --- purchase ---

void BoosterPurchasePopup::Init() {
    if (onBackButton) onBackButton->onClick.SetListener("BoosterPurchase.Back", [this] { BackgroundClick(); });
    if (onCloseButton) onCloseButton->onClick.SetListener("BoosterPurchase.Close", [this] { BackClick(); });
    CoreExtensions::AddScaler(onCloseButton.Get(), ButtonShape::Round);
    CoreExtensions::AddScaler(onPurchaseButton.Get(), ButtonShape::Rectangle);
    if (onPurchaseButton)
        onPurchaseButton->onClick.SetListener("BoosterPurchase.Buy", [this] { PurchaseBoosterButton(); });
}

void BoosterPurchasePopup::SetData(BoosterSettingsRef settings) {
    _settings = settings;
    if (!settings) return;
    if (icon) icon->SetSprite(settings->icon);
    if (title) title->SetText(settings->title);
    if (description) description->SetText(settings->description);
    if (noOfBuy) noOfBuy->SetText("x" + std::to_string(settings->noOfBuy));
    if (coins) coins->SetText(std::to_string(settings->coins));
}

void BoosterPurchasePopup::PurchaseBoosterButton() {
    AudioManager::Play("touch");
    // PurchaseBooster is an instance method, so a live controller is needed here.
    if (!_settings || !BoosterController::Instance) return;
    if (BoosterController::Instance->PurchaseBooster(_settings->type)) BackHandler::BackEvent();
}

// --- unlock ---

void UnlockBoosterPopup::Init() {
    if (onClaim) onClaim->onClick.SetListener("UnlockBooster.Claim", [this] { ClaimBooster(); });
    CoreExtensions::AddScaler(onClaim.Get(), ButtonShape::Rectangle);
}

// Takes over a new list and restarts at page 0 with no claims held.
void UnlockBoosterPopup::SetData(std::vector<BoosterSettingsRef> list) {
    _unlockBoosters = std::move(list);
    _claimed.clear();
    _pageIndex = 0;
    PreparePage(0);
}

// An index outside the list leaves the current page and _settings as they are.
void UnlockBoosterPopup::PreparePage(int index) {
    if (index < 0 || index >= static_cast<int>(_unlockBoosters.size())) return;
    _settings = _unlockBoosters[static_cast<std::size_t>(index)];
    if (!_settings) return;
    if (unlockedIcon) unlockedIcon->SetSprite(_settings->icon);
    if (unlockedTitle) unlockedTitle->SetText(_settings->title);
    if (unlockedDescription) unlockedDescription->SetText(_settings->description);
    if (noOfClaim) noOfClaim->SetText("x" + std::to_string(_settings->noOfClaim));
}

// Each call claims the page on show and moves on. With three boosters, the first two claims show
// pages 1 and 2; the third raises _pageIndex to 3, equal to the list size, and falls through to
// the fly-ins.
void UnlockBoosterPopup::ClaimBooster() {
    AudioManager::Play("touch");
    if (!_settings) return;
    BoosterController::UnlockBooster(_settings->type);
    // Remembered as unlocked but not yet credited; OnDisable pays out whatever is still in this
    // list.
    _claimed.push_back(_settings);
    ++_pageIndex;
    if (_pageIndex < static_cast<int>(_unlockBoosters.size())) {
        PreparePage(_pageIndex);
        return;
    }
    // The fly-ins now own the claims (and credit them if they are cut short).
    std::vector<BoosterSettingsRef> claimed = std::move(_claimed);
    // Must be empty before the screen is removed: if that disables the popup, OnDisable would
    // credit the same claims a second time.
    _claimed.clear();
    BackHandler::RemoveRecentlyScreen();
    for (const auto& settings : claimed) {
        // The fly-in adds the stock itself, so the direct credit is only for when no controller
        // exists. The addition saturates, so a huge stock stops at the limit instead of wrapping.
        if (BoosterController::Instance) BoosterController::Instance->ShowBoosterClaimAnimation(settings->type);
        else settings->SetSave(engine::SaturatingAdd(settings->Save(), settings->noOfClaim));
    }
}

void UnlockBoosterPopup::OnDisable() { CreditUnflownClaims(); }

// Pays held claims straight into the stock. If three boosters were offered and the popup closes
// after two claims, those two are credited and the third gets nothing here. Clearing the list
// makes a repeated call harmless, and after a finished run it is already empty.
void UnlockBoosterPopup::CreditUnflownClaims() {
    for (const auto& settings : _claimed)
        if (settings) settings->SetSave(engine::SaturatingAdd(settings->Save(), settings->noOfClaim));
    _claimed.clear();
}

}  // namespace KelvadoPuzzle
