/*
 * Answers billing requests locally with made-up successes, and runs each callback inside the call
 * itself, so callers must expect it before the method returns.
 */
#include "src/commerce/EditorBillingStub.h"

#include "engine/core/App.h"
#include "engine/util/Guid.h"

namespace Kelvado::OnlineSdk {

void EditorBillingStub::Initialize(engine::Component&, const RechargeProductList& products,
                                   BillingInitializeCallback callback) {
    // Null products and those without an id are skipped. Entries from an earlier call stay in the
    // map.
    for (const RechargeProductPtr& product : products)
        if (product && !product->ProductId.empty()) _prices[product->ProductId] = "";
    _isReady = true;
    if (callback) callback(true, "");
}

std::string EditorBillingStub::GetLocalizedPrice(std::string_view productId) const {
    auto it = _prices.find(productId);
    return it == _prices.end() ? std::string() : it->second;
}

void EditorBillingStub::Purchase(engine::Component&, const RechargeProductDefinition* definition,
                                 std::string obfuscatedAccountId, BillingPurchaseCallback callback) {
    if (!callback) return;
    PlatformPurchaseResult result;
    result.Success = true;
    PlatformPurchaseRecord record;
    record.ProductId = definition ? definition->ProductId : std::string();
    // A new token for each purchase keeps repeated purchases of one product distinct.
    record.PurchaseToken = engine::NewGuidN();
    engine::App* app = engine::App::TryCurrent();
    // Without a current App the order id is "EDITOR_0", so then only the token tells purchases
    // apart.
    record.OrderId = "EDITOR_" + std::to_string(app ? app->wallClock().UtcNowTicks() : 0);
    record.PurchaseState = "PURCHASED";
    record.ObfuscatedAccountId = std::move(obfuscatedAccountId);
    result.Purchase = std::move(record);
    callback(std::move(result));
}

// Reports nothing to restore, and keeps no record of earlier purchases.
void EditorBillingStub::RestorePurchases(engine::Component&, BillingRestoreCallback callback) {
    if (callback) callback({});
}

}  // namespace Kelvado::OnlineSdk
