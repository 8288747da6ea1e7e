#pragma once
// The sandbox store's client of the billing library's mirror. Calls come from the main thread;
// every answer goes to the listener on the store's own thread.

#include <atomic>
#include <memory>
#include <mutex>

#include "src/commerce/billingclient/BillingClient.h"

namespace Kelvado::Desktop {

class SandboxStore;

class SandboxBillingClient : public billingclient::BillingClient,
                             public std::enable_shared_from_this<SandboxBillingClient> {
public:
    SandboxBillingClient(std::shared_ptr<SandboxStore> store, billingclient::BillingClientSettings settings)
        : _store(std::move(store)), _settings(std::move(settings)) {}

    bool isReady() const override { return _connected; }
    void startConnection(std::shared_ptr<billingclient::BillingClientStateListener> listener) override;
    void endConnection() override;
    void queryProductDetailsAsync(const billingclient::QueryProductDetailsParams& params,
                                  std::shared_ptr<billingclient::ProductDetailsResponseListener> listener) override;
    billingclient::BillingResult launchBillingFlow(billingclient::Activity& activity,
                                                   const billingclient::BillingFlowParams& params) override;
    void queryPurchasesAsync(const billingclient::QueryPurchasesParams& params,
                             std::shared_ptr<billingclient::PurchasesResponseListener> listener) override;

    // From the store: the service went away; the state listener hears of it.
    void OnServiceDisconnected();
    // From the store: a purchase update for the purchases listener (on the store's thread).
    void DeliverPurchasesUpdated(billingclient::BillingResult result, billingclient::PurchaseList purchases);

private:
    std::shared_ptr<SandboxStore> _store;
    billingclient::BillingClientSettings _settings;
    std::atomic<bool> _connected{false};
    std::mutex _mutex;
    std::shared_ptr<billingclient::BillingClientStateListener> _stateListener;
};

}  // namespace Kelvado::Desktop
