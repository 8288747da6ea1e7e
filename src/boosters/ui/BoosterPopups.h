#pragma once
// The booster popups: the guide shown while a booster is selected (with the undo, recolor and
// add-box action buttons), the purchase popup for coins, and the unlock popup that offers the
// boosters reached at this level, one page each.

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "src/boosters/BoosterSettings.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

using BoosterSettingsRef = std::shared_ptr<BoosterSettings>;

class BoosterGuidePopUp : public UIPage, public IPageWithData<BoosterSettingsRef> {
public:
    engine::Ref<engine::UIImage> icon;
    engine::Ref<engine::Text> title, description;
    engine::Ref<engine::GameObject> undoButton, recolorButton, addBoxButton;
    engine::Ref<engine::Button> onUndoButton, onRecolorButton, onAddBoxButton, onBackButton;

    const BoosterSettingsRef& Settings() const { return _settings; }
    void Init() override;
    void SetData(BoosterSettingsRef settings) override;
    void OnBackground() override;
    void OnUndoClick();
    void OnRecolorClick();
    void OnAddBoxClick();

private:
    BoosterSettingsRef _settings;
};

class BoosterPurchasePopup : public UIPage, public IPageWithData<BoosterSettingsRef> {
public:
    engine::Ref<engine::UIImage> icon;
    engine::Ref<engine::Text> title, description, coins, noOfBuy;
    engine::Ref<engine::Button> onBackButton, onCloseButton, onPurchaseButton;

    const BoosterSettingsRef& Settings() const { return _settings; }
    void Init() override;
    void SetData(BoosterSettingsRef settings) override;
    void PurchaseBoosterButton();

private:
    BoosterSettingsRef _settings;
};

class UnlockBoosterPopup : public UIPage, public IPageWithData<std::vector<BoosterSettingsRef>> {
public:
    engine::Ref<engine::UIImage> unlockedIcon;
    engine::Ref<engine::Text> unlockedTitle, unlockedDescription, noOfClaim;
    engine::Ref<engine::Button> onClaim;

    int PageIndex() const { return _pageIndex; }
    const BoosterSettingsRef& Settings() const { return _settings; }
    void Init() override;
    void SetData(std::vector<BoosterSettingsRef> list) override;
    void PreparePage(int index);
    void ClaimBooster();

protected:
    // A popup closed before its last claim still credits the boosters claimed so far.
    void OnDisable() override;

private:
    void CreditUnflownClaims();

    std::vector<BoosterSettingsRef> _unlockBoosters;
    std::vector<BoosterSettingsRef> _claimed;
    int _pageIndex = 0;
    BoosterSettingsRef _settings;
};

}  // namespace KelvadoPuzzle
