#include "src/scenes/commerce/KelvadoPurchaseSuccessUiBridge.h"

#include "src/account/TopLayerView.h"
#include "src/boosters/BoosterController.h"
#include "src/progression/skins/SkinController.h"
#include "src/shell/ui/SuccessErrorPopup.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

// FIXME: the game-side store (its pending shop request and shop items) is not in the game
// yet; once it is, Notify first tells it the purchase of the definition's product completed.
void KelvadoPurchaseSuccessUiBridge::Notify(const Kelvado::OnlineSdk::RechargeProductDefinition*) {
    Refresh();
    if (UIController::GetPage<SuccessErrorPopup>()) {
        UIController::ShowPage<SuccessErrorPopup>(ToasterData(ToasterState::PaymentSuccess));
        return;
    }
    Kelvado::OnlineSdk::TopLayerView::FloatingTextRaw(SuccessText);
}

void KelvadoPurchaseSuccessUiBridge::Refresh() {
    if (IBoosterBar* bar = BoosterController::BoosterUIController.Get()) bar->RedrawPanels();
    if (SkinController* skins = SkinController::Instance.Get()) skins->ApplySelectedBackground();
}

}  // namespace KelvadoPuzzle
