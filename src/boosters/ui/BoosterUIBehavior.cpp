/*
 * Drives one booster button from two sources: the settings give stock, icons and unlock level, and
 * the behaviour tells whether the booster can be, or is, selected. Activate fixes the lock state
 * before it redraws, since the drawing reads the stored lock flag. Redraw ends in OnSelection,
 * which may override the badge just set. Taps run through OnButtonClicked, whose checks decide
 * between a page, a hand-over to BoosterController and no action.
 */
#include "src/boosters/ui/BoosterUIBehavior.h"

#include "engine/core/Format.h"
#include "src/boosters/BoosterController.h"
#include "src/boosters/ui/BoosterPopups.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/ui/ITutorialState.h"
#include "src/shell/ui/SuccessErrorPopup.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void BoosterUIBehavior::Start() {
    if (button) button->onClick.SetListener("Booster.Button", [this] { OnButtonClicked(); });
    CoreExtensions::AddScaler(button.Get(), ButtonShape::Round,
                              spriteBgObject ? &spriteBgObject->transform() : nullptr);
}

void BoosterUIBehavior::Initialise(BoosterBehavior& behavior) {
    _behavior = &behavior;
    _settings = behavior.Settings();
    if (button) button->onClick.SetListener("Booster.Button", [this] { OnButtonClicked(); });
    ApplyVisuals();
    _isActive = false;
}

void BoosterUIBehavior::ApplyVisuals() {
    if (freeTag) freeTag->SetActive(false);
    if (particle) particle->SetActive(false);
}

void BoosterUIBehavior::Activate() {
    _isActive = true;
    gameObject().SetActive(true);
    SetBlockState();
    Redraw();
}

void BoosterUIBehavior::Disable() {
    _isActive = false;
    gameObject().SetActive(false);
}

void BoosterUIBehavior::SetBlockState() {
    // Missing settings count as locked. The flag is a snapshot that OnSelection and
    // OnButtonClicked read, so a change in IsUnlocked shows up here only when SetBlockState runs
    // again.
    _isLocked = !_settings || !_settings->IsUnlocked();
    if (lockStateObject) lockStateObject->SetActive(_isLocked);
    if (defaultElementsObjects) defaultElementsObjects->SetActive(!_isLocked);
    if (lockText && _settings) lockText->SetText(engine::Format("Lv {0}", _settings->unlockLevel));
}

void BoosterUIBehavior::Redraw() {
    int stock = _settings ? _settings->Save() : 0;
    // Plus and badge exclude each other: stock 0 shows the plus, stock 3 the badge with "3".
    if (plusIcon) plusIcon->SetActive(stock <= 0);
    if (totalCount) totalCount->SetActive(stock > 0);
    if (totalCountText && stock > 0) totalCountText->SetText(std::to_string(stock));
    OnSelection();
    if (_behavior) _behavior->OnRedrawn();
}

void BoosterUIBehavior::OnSelection() {
    if (!_settings || !_behavior) return;
    bool usable = !_isLocked && _behavior->IsSelectable();
    if (boosterIcon) boosterIcon->SetSprite(usable ? _settings->icon : _settings->inActiveIcon);
    if (spriteBgObject) spriteBgObject->SetSprite(usable ? activeBgSprite : inActiveBgSprite);
    bool selected = _behavior->IsSelected();
    // This only hides the badge. After a deselection it comes back through Redraw, not through
    // this method.
    if (selected && totalCount) totalCount->SetActive(false);
    // Undo gets neither the particle nor the raised order, even while it reports itself selected.
    bool undo = _settings->type == BoosterType::Undo;
    if (particle) particle->SetActive(!undo && selected);
    if (behaviorCanvas) behaviorCanvas->SetSortingOrder(!undo && selected ? RaisedOrder : RestingOrder);
    if (freeTag) freeTag->SetActive(false);
}

std::string BoosterUIBehavior::LockMessage(int unlockLevel) {
    return engine::Format("This feature will unlock in Level {0}", unlockLevel);
}

void BoosterUIBehavior::OnButtonClicked() {
    if (GameManager::GetGameMode() == GameMode::BlockAnimating || !_settings || !_behavior) return;
    AudioManager::Play("touch");
    // The lock is checked before the stock, so a locked booster with none left shows the toast and
    // not the purchase popup.
    if (_isLocked) {
        UIController::ShowPage<SuccessErrorPopup>(ToasterData(ToasterState::LockFeature, LockMessage(_settings->unlockLevel)));
        return;
    }
    if (TutorialActive() && _behavior->IsSelected()) return;
    if (_settings->Save() <= 0) {
        UIController::ShowPage<BoosterPurchasePopup>(_settings);
        return;
    }
    if (!_behavior->IsBusy() && _behavior->IsSelectable()) BoosterController::SelectBooster(_settings->type);
}

// Must follow any Redraw: OnSelection hides the free tag again and drops the canvas to
// RestingOrder unless a booster other than Undo is selected.
void BoosterUIBehavior::SetTutorialOrder() {
    if (behaviorCanvas) behaviorCanvas->SetSortingOrder(RaisedOrder);
    if (totalCount) totalCount->SetActive(false);
    if (freeTag) freeTag->SetActive(true);
}

void BoosterUIBehavior::PlayClaimSpark() {
    if (!claimSpark) return;
    // Switching off first gives a spark that is already active a fresh activation; SetActive(true)
    // alone would leave its state unchanged.
    claimSpark->SetActive(false);
    claimSpark->SetActive(true);
}

}  // namespace KelvadoPuzzle
