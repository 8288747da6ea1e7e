#pragma once
// Tells this game that a purchase was granted: the booster bar and background are redrawn and
// the player sees the payment-success notice (the toast page of the game scene, or a floating
// line when no game scene is loaded).

#include "src/commerce/PurchaseSuccessUi.h"

namespace KelvadoPuzzle {

class KelvadoPurchaseSuccessUiBridge : public Kelvado::OnlineSdk::IPurchaseSuccessUi {
public:
    static constexpr const char* SuccessText = "Payment successful. Rewards have been delivered.";

    void Notify(const Kelvado::OnlineSdk::RechargeProductDefinition* definition) override;
    void RefreshProjectUi() override { Refresh(); }
    // Redraws the booster bar's panels when the bar exists.
    static void Refresh();
};

}  // namespace KelvadoPuzzle
