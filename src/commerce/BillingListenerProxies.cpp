/*
 * Turns each store callback into a closure that later calls the matching handler on
 * GooglePlayBillingBridge. Code and message are read during the callback and captured as values,
 * because the result is only a reference and the closure runs later from the queue. Forward checks
 * that the bridge still exists, so the closures can use it directly.
 */
#include "src/commerce/BillingListenerProxies.h"

#include "src/commerce/GooglePlayBillingBridge.h"

namespace Kelvado::OnlineSdk {

void BillingClientStateListener::onBillingSetupFinished(const billingclient::BillingResult& billingResult) {
    // The ids are copied, not moved, so the listener keeps its list if setup finishes more than
    // once.
    Forward([code = billingResult.getResponseCode(), message = billingResult.getDebugMessage(),
             ids = _productIds](GooglePlayBillingBridge& bridge) { bridge.OnBillingSetupFinished(code, message, ids); });
}

void BillingClientStateListener::onBillingServiceDisconnected() {
    Forward([](GooglePlayBillingBridge& bridge) { bridge.OnBillingServiceDisconnected(); });
}

void BillingProductDetailsResponseListener::onProductDetailsResponse(
    const billingclient::BillingResult& billingResult, std::shared_ptr<const billingclient::QueryProductDetailsResult> result) {
    // The captured shared pointer keeps the result alive until the queued handler has run.
    Forward([code = billingResult.getResponseCode(), message = billingResult.getDebugMessage(),
             result = std::move(result)](GooglePlayBillingBridge& bridge) {
        bridge.OnProductDetailsResponse(code, message, result);
    });
}

void BillingPurchasesUpdatedListener::onPurchasesUpdated(const billingclient::BillingResult& billingResult,
                                                         billingclient::PurchaseList purchases) {
    Forward([code = billingResult.getResponseCode(), message = billingResult.getDebugMessage(),
             purchases = std::move(purchases)](GooglePlayBillingBridge& bridge) {
        bridge.OnPurchasesUpdated(code, message, purchases);
    });
}

void BillingPurchasesResponseListener::onQueryPurchasesResponse(const billingclient::BillingResult& billingResult,
                                                                billingclient::PurchaseList purchases) {
    // Goes to a different handler from onPurchasesUpdated, so the bridge can tell a query's answer
    // from a purchase update.
    Forward([code = billingResult.getResponseCode(), message = billingResult.getDebugMessage(),
             purchases = std::move(purchases)](GooglePlayBillingBridge& bridge) {
        bridge.OnQueryPurchasesResponse(code, message, purchases);
    });
}

}  // namespace Kelvado::OnlineSdk
