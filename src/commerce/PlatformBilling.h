#pragma once
// The platform-neutral face of the store: connect and load prices, buy one product with the
// server's order number attached, list the purchases the store still holds. Every answer is a
// callback on the main thread, called exactly once; failures are values, never exceptions.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/commerce/RechargeProductCatalog.h"

namespace engine {
class Component;
}

namespace Kelvado::OnlineSdk {

struct PlatformPurchaseRecord {
    std::string ProductId;      // first product of the purchase, empty if it lists none
    std::string PurchaseToken;
    std::string OrderId;        // may be empty, e.g. for a pending purchase
    std::string PurchaseState;  // "PURCHASED", "PENDING" or "UNSPECIFIED"
    std::string ObfuscatedAccountId;  // carries the game server's order number
};

struct PlatformPurchaseResult {
    bool Success = false;
    bool UserCancelled = false;
    std::string ErrorMessage;
    std::optional<PlatformPurchaseRecord> Purchase;  // set only on success
};

using BillingInitializeCallback = std::function<void(bool success, std::string message)>;
using BillingPurchaseCallback = std::function<void(PlatformPurchaseResult)>;
using BillingRestoreCallback = std::function<void(std::vector<PlatformPurchaseRecord>)>;

class IPlatformBilling {
public:
    virtual ~IPlatformBilling() = default;
    virtual bool IsAvailable() const = 0;
    virtual bool IsReady() const = 0;
    // `runner` hosts the caller's routines; implementations need not use it.
    virtual void Initialize(engine::Component& runner, const RechargeProductList& products,
                            BillingInitializeCallback callback) = 0;
    // The store's formatted price; empty for an empty id or an unknown product.
    virtual std::string GetLocalizedPrice(std::string_view productId) const = 0;
    virtual void Purchase(engine::Component& runner, const RechargeProductDefinition* definition,
                          std::string obfuscatedAccountId, BillingPurchaseCallback callback) = 0;
    virtual void RestorePurchases(engine::Component& runner, BillingRestoreCallback callback) = 0;
};

}  // namespace Kelvado::OnlineSdk
