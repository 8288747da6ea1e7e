#pragma once
// The listener interfaces of the store library. The library calls them on its own threads,
// never on the game's main thread: an implementation only copies what it needs and hands it
// to the main thread.

#include <memory>

#include "src/commerce/billingclient/BillingResult.h"
#include "src/commerce/billingclient/ProductDetails.h"
#include "src/commerce/billingclient/Purchase.h"

namespace billingclient {

using PurchaseList = std::shared_ptr<const ObjectList<Purchase>>;  // may be null

class BillingClientStateListener {
public:
    virtual ~BillingClientStateListener() = default;
    virtual void onBillingSetupFinished(const BillingResult& billingResult) = 0;
    virtual void onBillingServiceDisconnected() = 0;
};

class ProductDetailsResponseListener {
public:
    virtual ~ProductDetailsResponseListener() = default;
    virtual void onProductDetailsResponse(const BillingResult& billingResult,
                                          std::shared_ptr<const QueryProductDetailsResult> result) = 0;
};

class PurchasesUpdatedListener {
public:
    virtual ~PurchasesUpdatedListener() = default;
    virtual void onPurchasesUpdated(const BillingResult& billingResult, PurchaseList purchases) = 0;
};

class PurchasesResponseListener {
public:
    virtual ~PurchasesResponseListener() = default;
    virtual void onQueryPurchasesResponse(const BillingResult& billingResult, PurchaseList purchases) = 0;
};

}  // namespace billingclient
