/*
 * Answers the billing calls from the sandbox store, whose fault settings can replace a result by a
 * chosen response code. Each query works out its answer during the call and posts it to the store,
 * so the listener runs later on the store's thread, while purchase launches are passed on to the
 * store. The connected flag ties the calls together: without a successful startConnection the
 * queries answer SERVICE_DISCONNECTED. Posted work holds its own listener and data, not the
 * client.
 */
#include "desktop/store/SandboxBillingClient.h"

#include "desktop/store/SandboxStore.h"

namespace Kelvado::Desktop {
namespace {

namespace bc = billingclient;

}  // namespace

void SandboxBillingClient::startConnection(std::shared_ptr<bc::BillingClientStateListener> listener) {
    {
        // Kept for a later OnServiceDisconnected, even if this setup fails or gets no answer.
        std::lock_guard lock(_mutex);
        _stateListener = listener;
    }
    if (!listener || _store->faults().setupNeverAnswers) return;
    std::string why;
    // The store's own refusal comes first; the configured response code counts only once CanSetUp
    // agrees, and the reason for a refusal travels in the message.
    bc::BillingResult result = _store->CanSetUp(why) ? bc::BillingResult(_store->faults().setupResponseCode, "")
                                                     : bc::BillingResult(bc::BillingResponseCode::BILLING_UNAVAILABLE, why);
    if (result.getResponseCode() == bc::BillingResponseCode::SERVICE_UNAVAILABLE)
        result = bc::BillingResult(result.getResponseCode(), "Sandbox store: the service is unavailable.");
    // Set before the answer is posted, so isReady is already right when the listener runs.
    _connected = result.getResponseCode() == bc::BillingResponseCode::OK;
    _store->Post([listener, result] { listener->onBillingSetupFinished(result); });
}

void SandboxBillingClient::endConnection() { _connected = false; }

void SandboxBillingClient::OnServiceDisconnected() {
    _connected = false;
    std::shared_ptr<bc::BillingClientStateListener> listener;
    {
        // Copies the pointer under the lock and posts after releasing it, so Post does not run
        // with the mutex held.
        std::lock_guard lock(_mutex);
        listener = _stateListener;
    }
    if (listener) _store->Post([listener] { listener->onBillingServiceDisconnected(); });
}

void SandboxBillingClient::queryProductDetailsAsync(const bc::QueryProductDetailsParams& params,
                                                    std::shared_ptr<bc::ProductDetailsResponseListener> listener) {
    if (!listener) return;
    // A missing connection outranks a configured fault. On a code other than OK the lists are left
    // as the result object was made.
    int code = _connected ? _store->faults().productDetailsResponseCode : bc::BillingResponseCode::SERVICE_DISCONNECTED;
    auto result = std::make_shared<bc::QueryProductDetailsResult>();
    if (code == bc::BillingResponseCode::OK) {
        auto details = std::make_shared<bc::ObjectList<bc::ProductDetails>>();
        auto unfetched = std::make_shared<bc::ObjectList<bc::UnfetchedProduct>>();
        for (const auto& requested : params.getProductList()) {
            const SandboxProduct* product = _store->catalog().Find(requested.getProductId());
            // An unknown product does not fail the query: asked for one known and one unknown id,
            // the answer is OK with one entry in each list.
            if (!product) {
                auto missing = std::make_shared<bc::UnfetchedProduct>();
                missing->productId = requested.getProductId();
                unfetched->push_back(missing);
                continue;
            }
            auto offer = std::make_shared<bc::OneTimePurchaseOfferDetails>();
            offer->priceAmountMicros = product->priceAmountMicros;
            offer->priceCurrencyCode = product->priceCurrencyCode;
            offer->formattedPrice = FormatStorePrice(product->priceAmountMicros, product->priceCurrencyCode);
            offer->offerToken = "sandbox-offer:" + product->productId;
            auto item = std::make_shared<bc::ProductDetails>();
            item->productId = product->productId;
            item->title = product->title + " (Kelvado Puzzle)";
            item->name = product->title;
            item->description = product->description;
            item->oneTimePurchaseOfferDetails = offer;
            details->push_back(item);
        }
        result->productDetailsList = details;
        result->unfetchedProductList = unfetched;
    }
    std::string message = code == bc::BillingResponseCode::OK ? "" : "Sandbox store: the product query failed.";
    _store->Post([listener, code, message, result] { listener->onProductDetailsResponse(bc::BillingResult(code, message), result); });
}

bc::BillingResult SandboxBillingClient::launchBillingFlow(bc::Activity&, const bc::BillingFlowParams& params) {
    // Needs the client to be owned by a shared_ptr, as shared_from_this throws otherwise.
    return _store->Launch(shared_from_this(), params);
}

void SandboxBillingClient::queryPurchasesAsync(const bc::QueryPurchasesParams&,
                                               std::shared_ptr<bc::PurchasesResponseListener> listener) {
    if (!listener) return;
    int code = _connected ? _store->faults().purchasesResponseCode : bc::BillingResponseCode::SERVICE_DISCONNECTED;
    bc::PurchaseList list;
    // The purchases are read now, not when the posted answer runs, so one added in between is not
    // in the list.
    if (code == bc::BillingResponseCode::OK)
        list = std::make_shared<const bc::ObjectList<bc::Purchase>>(_store->PurchaseList());
    _store->Post([listener, code, list] { listener->onQueryPurchasesResponse(bc::BillingResult(code, ""), list); });
}

void SandboxBillingClient::DeliverPurchasesUpdated(bc::BillingResult result, bc::PurchaseList purchases) {
    std::shared_ptr<bc::PurchasesUpdatedListener> listener = _settings.purchasesUpdatedListener;
    if (listener) _store->Post([listener, result, purchases] { listener->onPurchasesUpdated(result, purchases); });
}

}  // namespace Kelvado::Desktop
