#pragma once
// What the purchase flow tells the game once a purchase has been granted: the game closes its
// store's waiting state, redraws what shows the stock and confirms the payment to the player.
// The game registers its implementation on the App.

#include "src/commerce/RechargeProductCatalog.h"

namespace Kelvado::OnlineSdk {

class IPurchaseSuccessUi {
public:
    virtual ~IPurchaseSuccessUi() = default;
    virtual void Notify(const RechargeProductDefinition* definition) = 0;
    // Redraws the booster bar and the background after a grant.
    virtual void RefreshProjectUi() = 0;
};

}  // namespace Kelvado::OnlineSdk
