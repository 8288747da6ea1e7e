#pragma once
// The bridge's implementations of the store library's listener interfaces. Each runs on the
// library's thread, copies the response code, message and objects into a closure and queues it
// for the main thread, where the bridge's handler runs (if the bridge still exists).

#include <memory>
#include <string>
#include <vector>

#include "src/commerce/BillingCallbackDispatcher.h"
#include "src/commerce/billingclient/Listeners.h"

namespace Kelvado::OnlineSdk {

class GooglePlayBillingBridge;

class BillingProxyBase {
public:
    BillingProxyBase(std::shared_ptr<BillingCallbackQueue> queue, std::weak_ptr<GooglePlayBillingBridge*> bridge)
        : _queue(std::move(queue)), _bridge(std::move(bridge)) {}

protected:
    // Queues `handler` to run on the main thread with the bridge.
    template <class F>
    void Forward(F handler) const {
        _queue->Enqueue([bridge = _bridge, handler = std::move(handler)] {
            if (auto alive = bridge.lock(); alive && *alive) handler(**alive);
        });
    }

private:
    std::shared_ptr<BillingCallbackQueue> _queue;
    std::weak_ptr<GooglePlayBillingBridge*> _bridge;
};

class BillingClientStateListener : public billingclient::BillingClientStateListener, BillingProxyBase {
public:
    BillingClientStateListener(std::shared_ptr<BillingCallbackQueue> queue, std::weak_ptr<GooglePlayBillingBridge*> bridge,
                               std::vector<std::string> productIds)
        : BillingProxyBase(std::move(queue), std::move(bridge)), _productIds(std::move(productIds)) {}
    void onBillingSetupFinished(const billingclient::BillingResult& billingResult) override;
    void onBillingServiceDisconnected() override;

private:
    std::vector<std::string> _productIds;
};

class BillingProductDetailsResponseListener : public billingclient::ProductDetailsResponseListener, BillingProxyBase {
public:
    using BillingProxyBase::BillingProxyBase;
    void onProductDetailsResponse(const billingclient::BillingResult& billingResult,
                                  std::shared_ptr<const billingclient::QueryProductDetailsResult> result) override;
};

class BillingPurchasesUpdatedListener : public billingclient::PurchasesUpdatedListener, BillingProxyBase {
public:
    using BillingProxyBase::BillingProxyBase;
    void onPurchasesUpdated(const billingclient::BillingResult& billingResult, billingclient::PurchaseList purchases) override;
};

class BillingPurchasesResponseListener : public billingclient::PurchasesResponseListener, BillingProxyBase {
public:
    using BillingProxyBase::BillingProxyBase;
    void onQueryPurchasesResponse(const billingclient::BillingResult& billingResult,
                                  billingclient::PurchaseList purchases) override;
};

}  // namespace Kelvado::OnlineSdk
