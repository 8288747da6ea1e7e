#pragma once
// The store library's client, its builder and the activity it runs in. The client is what a
// platform supplies: the activity (the context the library binds to the store service through)
// builds it. On the desktop the sandbox store does; an Android build wraps the real library.
// Every asynchronous call answers through its listener on the library's own thread.

#include <memory>
#include <stdexcept>
#include <string>

#include "src/commerce/billingclient/BillingFlowParams.h"
#include "src/commerce/billingclient/BillingResult.h"
#include "src/commerce/billingclient/Listeners.h"
#include "src/commerce/billingclient/ProductDetails.h"
#include "src/commerce/billingclient/Purchase.h"

namespace billingclient {

class PendingPurchasesParams {
public:
    class Builder;
    static Builder newBuilder();
    bool oneTimeProductsEnabled() const { return _oneTimeProducts; }

private:
    friend class Builder;
    bool _oneTimeProducts = false;
};

class PendingPurchasesParams::Builder {
public:
    Builder& enableOneTimeProducts() { _params._oneTimeProducts = true; return *this; }
    PendingPurchasesParams build() const { return _params; }

private:
    PendingPurchasesParams _params;
};

inline PendingPurchasesParams::Builder PendingPurchasesParams::newBuilder() { return {}; }

// What the builder collected; the activity's store binding builds the client from it.
struct BillingClientSettings {
    std::shared_ptr<PurchasesUpdatedListener> purchasesUpdatedListener;
    bool autoServiceReconnection = false;
    PendingPurchasesParams pendingPurchases;
};

class BillingClient;

// The activity the game runs in (the library's context).
class Activity {
public:
    virtual ~Activity() = default;
    virtual std::string getPackageName() const = 0;
    // Binds a new client to the store service. Throws std::runtime_error when the platform
    // has no store service (the library's builder would throw too).
    virtual std::shared_ptr<BillingClient> bindBillingClient(BillingClientSettings settings) = 0;
};

// Where the current activity comes from: the platform's player class registers one on the
// App; none registered means the store is not reachable.
class IActivityHost {
public:
    virtual ~IActivityHost() = default;
    virtual std::shared_ptr<Activity> currentActivity() = 0;
};

class BillingClient {
public:
    class Builder {
    public:
        explicit Builder(std::shared_ptr<Activity> activity) : _activity(std::move(activity)) {}
        Builder& setListener(std::shared_ptr<PurchasesUpdatedListener> listener) {
            _settings.purchasesUpdatedListener = std::move(listener);
            return *this;
        }
        Builder& enableAutoServiceReconnection() { _settings.autoServiceReconnection = true; return *this; }
        Builder& enablePendingPurchases(PendingPurchasesParams params) {
            _settings.pendingPurchases = params;
            return *this;
        }
        // Throws std::invalid_argument without an activity or a purchases listener, as the
        // library does.
        std::shared_ptr<BillingClient> build() const {
            if (!_activity) throw std::invalid_argument("Please provide a valid Context.");
            if (!_settings.purchasesUpdatedListener)
                throw std::invalid_argument("Please provide a valid listener for purchases updates.");
            return _activity->bindBillingClient(_settings);
        }

    private:
        std::shared_ptr<Activity> _activity;
        BillingClientSettings _settings;
    };
    static Builder newBuilder(std::shared_ptr<Activity> activity) { return Builder(std::move(activity)); }

    virtual ~BillingClient() = default;
    virtual bool isReady() const = 0;
    virtual void startConnection(std::shared_ptr<BillingClientStateListener> listener) = 0;
    virtual void endConnection() = 0;
    virtual void queryProductDetailsAsync(const QueryProductDetailsParams& params,
                                          std::shared_ptr<ProductDetailsResponseListener> listener) = 0;
    // Shows the store's purchase screen; the result says whether it could be shown. The
    // purchase itself is answered through the purchases-updated listener.
    virtual BillingResult launchBillingFlow(Activity& activity, const BillingFlowParams& params) = 0;
    virtual void queryPurchasesAsync(const QueryPurchasesParams& params,
                                     std::shared_ptr<PurchasesResponseListener> listener) = 0;
};

}  // namespace billingclient
