#pragma once
// The store stand-in for a development host without any store: every purchase succeeds at
// once with a made-up token. Built only into development-host builds, so a release build can
// never grant a purchase nobody paid for.

#include <map>
#include <string>

#include "src/commerce/PlatformBilling.h"

namespace Kelvado::OnlineSdk {

class EditorBillingStub : public IPlatformBilling {
public:
    bool IsAvailable() const override { return true; }
    bool IsReady() const override { return _isReady; }
    void Initialize(engine::Component& runner, const RechargeProductList& products, BillingInitializeCallback callback) override;
    std::string GetLocalizedPrice(std::string_view productId) const override;
    void Purchase(engine::Component& runner, const RechargeProductDefinition* definition, std::string obfuscatedAccountId,
                  BillingPurchaseCallback callback) override;
    void RestorePurchases(engine::Component& runner, BillingRestoreCallback callback) override;

private:
    std::map<std::string, std::string, std::less<>> _prices;
    bool _isReady = false;
};

}  // namespace Kelvado::OnlineSdk
