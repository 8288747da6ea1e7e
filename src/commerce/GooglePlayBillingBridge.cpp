/*
 * Drives one chain of steps that serves both start-up and purchases: connect, setup answer,
 * product query, product answer. Initialize enters the chain with a callback, which
 * CompleteInitialize takes and answers. Purchase stores itself as pending, then launches directly
 * when the product's details are loaded; otherwise it enters the same chain, whose last step
 * launches it. The pending purchase is answered by OnPurchasesUpdated or FailPendingPurchase,
 * whichever takes the stored callback first. Store answers arrive later than the calls that asked
 * for them, so whatever they need is kept in fields.
 */
#include "src/commerce/GooglePlayBillingBridge.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "src/commerce/BillingListenerProxies.h"

namespace Kelvado::OnlineSdk {
namespace {

namespace bc = billingclient;

// Texts handed to the callers. For setup, query, launch and purchase failures they are fallbacks:
// the store's own debug message wins when it is not empty.
constexpr const char* kNotConfigured = "Google Play Billing product is not configured.";
constexpr const char* kActivityUnavailable = "Google Play Billing current activity is unavailable.";
constexpr const char* kSetupFailed = "Google Play Billing setup failed.";
constexpr const char* kQueryFailed = "Google Play Billing product query failed.";
constexpr const char* kNoDetails =
    "Google Play returned no product details. Check SKU, track, tester account, and install source.";
constexpr const char* kClientUnavailable = "Google Play Billing client is unavailable.";
constexpr const char* kLaunchFailed = "Failed to launch Google Play purchase flow.";
constexpr const char* kNoRecords = "Google Play returned no purchase records.";
constexpr const char* kCancelled = "Google Play purchase was cancelled by the user.";
constexpr const char* kPurchaseFailed = "Google Play purchase failed.";
constexpr const char* kDisconnected = "Google Play Billing service disconnected.";
constexpr const char* kSetupTimedOut = "Google Play Billing setup did not answer.";

// For log lines: "a" and "b" become "a, b", and an empty list becomes an empty string.
std::string Join(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) {
        if (!out.empty()) out += ", ";
        out += id;
    }
    return out;
}

// Makes an empty text visible in the log; results handed to callers keep the empty string.
std::string OrEmptyMarker(const std::string& text) { return text.empty() ? "<empty>" : text; }

// Empty when the product carries no one-time purchase offer, so callers need no null check of
// their own.
std::string FormattedPrice(const bc::ProductDetails& details) {
    auto offer = details.getOneTimePurchaseOfferDetails();
    return offer ? offer->getFormattedPrice() : std::string();
}

std::string OfferToken(const bc::ProductDetails& details) {
    auto offer = details.getOneTimePurchaseOfferDetails();
    return offer ? offer->getOfferToken() : std::string();
}

// The state travels in the purchase record as this text; a value other than the two named ones
// becomes UNSPECIFIED.
const char* PurchaseStateName(int state) {
    switch (state) {
        case bc::Purchase::PURCHASED: return "PURCHASED";
        case bc::Purchase::PENDING: return "PENDING";
        default: return "UNSPECIFIED";
    }
}

}  // namespace

// The token holds the address of this very object, which is why the bridge cannot be copied.
GooglePlayBillingBridge::GooglePlayBillingBridge() : alive(std::make_shared<GooglePlayBillingBridge*>(this)) {}

// The configuration carries nothing the store needs today; the constructor matches the other
// online services, which are all built over it.
GooglePlayBillingBridge::GooglePlayBillingBridge(const GoogleSdkLocalConfig&) : GooglePlayBillingBridge() {}

// Clears the pointer inside the token instead of just dropping this share: other holders keep the
// token itself alive and must see that the bridge is gone.
GooglePlayBillingBridge::~GooglePlayBillingBridge() { *alive = nullptr; }

// Gives an empty string for an empty id, for a product that is not loaded and for one whose
// details had no one-time offer. Callers must treat empty as "price unknown".
std::string GooglePlayBillingBridge::GetLocalizedPrice(std::string_view productId) const {
    if (productId.empty()) return {};
    auto it = localizedPrices.find(std::string(productId));
    return it == localizedPrices.end() ? std::string() : it->second;
}

std::string GooglePlayBillingBridge::LoadedProductIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, details] : productDetailsById) ids.push_back(id);
    return Join(ids);
}

// The queue is what the listeners are built with, so this must run before a listener is created.
// Once a dispatcher is held, further calls change nothing.
void GooglePlayBillingBridge::EnsureDispatcher() {
    if (!dispatcher) {
        dispatcher = &BillingCallbackDispatcher::EnsureInstance();
        dispatcherQueue = dispatcher->Queue();
    }
}

std::shared_ptr<bc::Activity> GooglePlayBillingBridge::FetchCurrentActivity() {
    // A build without a platform store has no host; the callers report the activity missing.
    bc::IActivityHost* host = engine::UseService<bc::IActivityHost>(engine::WhenMissing::Ignore);
    // Also kept in the field, because TryLaunchPendingPurchase uses the activity fetched last and
    // does not fetch one itself.
    currentActivity = host ? host->currentActivity() : nullptr;
    return currentActivity;
}

// --- initialisation ---------------------------------------------------------------------------

void GooglePlayBillingBridge::Initialize(engine::Component&, const RechargeProductList& products,
                                         BillingInitializeCallback callback) {
    // Comes first because the timeout below is started on the dispatcher and the listeners need
    // its queue.
    EnsureDispatcher();
    initializeCallback = std::move(callback);
    // Makes timeouts started by earlier calls stale; see InitializeTimeout.
    ++initializeGeneration;
    localizedPrices.clear();
    productDetailsById.clear();
    lastProductIds.clear();
    for (const RechargeProductPtr& product : products) {
        if (!product || product->ProductId.empty()) continue;
        // Keeps the first occurrence and the catalog's order: the ids a, b, a are requested as a,
        // b.
        if (std::find(lastProductIds.begin(), lastProductIds.end(), product->ProductId) == lastProductIds.end())
            lastProductIds.push_back(product->ProductId);
    }
    engine::Log::Info("GooglePlayBillingBridge: initialize requested. productCount={0} productIds=[{1}]",
                      lastProductIds.size(), Join(lastProductIds));
    // With nothing to sell there is nothing to ask the store, so this counts as success without
    // creating a client. A later Purchase still works from here, since a null client sends it
    // through the connecting path.
    if (lastProductIds.empty()) {
        isReady = true;
        // Taken out of the field before the call, so that a callback which calls Initialize again
        // does not have its new callback wiped.
        BillingInitializeCallback done = std::exchange(initializeCallback, nullptr);
        if (done) done(true, "");
        return;
    }
    // Armed before connecting, because connecting can fail at once and complete the
    // initialisation. The timer then finds no callback and ends quietly.
    ArmInitializeTimeout();
    EnsureClientAndConnect();
}

void GooglePlayBillingBridge::ArmInitializeTimeout() {
    if (dispatcher) dispatcher->StartCoroutine(InitializeTimeout(alive, initializeGeneration));
}

// Static and given only a weak token, so the waiting routine neither keeps the bridge's token
// alive nor touches members before checking it.
engine::Routine GooglePlayBillingBridge::InitializeTimeout(std::weak_ptr<GooglePlayBillingBridge*> bridge, int generation) {
    co_await engine::WaitForSecondsRealtime(InitializeTimeoutSeconds);
    auto token = bridge.lock();
    // Two checks are needed: the lock fails when no holder of the token is left, while a null
    // pointer inside means the bridge was destroyed but someone else still holds the token.
    if (!token || !*token) co_return;
    GooglePlayBillingBridge& self = **token;
    // Ends if a newer Initialize has started or the callback was already answered. For example,
    // with calls at 0 s and 10 s, the timer that fires at 15 s carries generation 1, sees 2 and
    // leaves; the second call keeps its full 15 s until 25 s. Without the callback check a late
    // timer would mark a ready bridge as failed.
    if (self.initializeGeneration != generation || !self.initializeCallback) co_return;
    engine::Log::Warning("GooglePlayBillingBridge: billing setup did not answer within {0} s; continuing without it.",
                         InitializeTimeoutSeconds);
    self.CompleteInitialize(false, kSetupTimedOut);
}

// Serves both start-up and a purchase that needs a connection, so its failure paths answer both.
// The half that has no callback waiting only logs, though CompleteInitialize still clears isReady.
void GooglePlayBillingBridge::EnsureClientAndConnect() {
    std::shared_ptr<bc::Activity> activity = FetchCurrentActivity();
    if (!activity) {
        // The purchase is answered before the initialisation, here and in the catch below.
        FailPendingPurchase(false, kActivityUnavailable);
        CompleteInitialize(false, kActivityUnavailable);
        return;
    }
    try {
        engine::Log::Info("GooglePlayBillingBridge: connecting billing client. activityPackage={0} productIds=[{1}]",
                          activity->getPackageName(), Join(lastProductIds));
        // The client and its purchase listener are built once and reused; a later call only starts
        // the connection again.
        if (!billingClient) {
            purchasesUpdatedListener = std::make_shared<BillingPurchasesUpdatedListener>(dispatcherQueue, alive);
            bc::PendingPurchasesParams pending = bc::PendingPurchasesParams::newBuilder().enableOneTimeProducts().build();
            billingClient = bc::BillingClient::newBuilder(activity)
                                .setListener(purchasesUpdatedListener)
                                .enableAutoServiceReconnection()
                                .enablePendingPurchases(pending)
                                .build();
        }
        // The ids go along with the listener, because the setup handler queries the list it is
        // handed and does not read lastProductIds.
        billingClient->startConnection(
            std::make_shared<BillingClientStateListener>(dispatcherQueue, alive, lastProductIds));
    } catch (const std::exception& e) {
        FailPendingPurchase(false, e.what());
        CompleteInitialize(false, e.what());
    }
}

void GooglePlayBillingBridge::OnBillingSetupFinished(int responseCode, const std::string& debugMessage,
                                                     const std::vector<std::string>& productIds) {
    engine::Log::Info("GooglePlayBillingBridge: billing setup finished. responseCode={0} debugMessage={1} productIds=[{2}]",
                      responseCode, OrEmptyMarker(debugMessage), Join(productIds));
    if (responseCode != BillingResponseOk) {
        // The store's message is preferred, since it can tell more than the fixed text.
        std::string message = debugMessage.empty() ? kSetupFailed : debugMessage;
        // This setup may have been started by a purchase, which would otherwise wait for a launch
        // that cannot happen.
        if (pendingPurchaseDefinition) FailPendingPurchase(false, message);
        CompleteInitialize(false, message);
        return;
    }
    QueryProductDetails(productIds);
}

// The library reconnects by itself; only an initialisation still waiting for its setup is
// answered here, since that setup will never report.
void GooglePlayBillingBridge::OnBillingServiceDisconnected() {
    // While this is false, Purchase takes the path that connects and queries again, and
    // RestorePurchases answers with an empty list.
    isReady = false;
    if (initializeCallback) {
        engine::Log::Warning("GooglePlayBillingBridge: billing service disconnected while initializing.");
        CompleteInitialize(false, kDisconnected);
    }
}

void GooglePlayBillingBridge::QueryProductDetails(const std::vector<std::string>& ids) {
    // No ids means no query and therefore no later answer, so the initialisation has to be
    // completed here.
    if (ids.empty()) {
        CompleteInitialize(true, "");
        return;
    }
    engine::Log::Info("GooglePlayBillingBridge: querying product details. productCount={0} productIds=[{1}]", ids.size(),
                      Join(ids));
    try {
        // The store takes one product entry per id, all of the in-app type; the answer comes back
        // through OnProductDetailsResponse.
        std::vector<bc::QueryProductDetailsParams::Product> list;
        for (const std::string& id : ids)
            list.push_back(bc::QueryProductDetailsParams::Product::newBuilder()
                               .setProductId(id)
                               .setProductType(ProductTypeInApp)
                               .build());
        bc::QueryProductDetailsParams params = bc::QueryProductDetailsParams::newBuilder().setProductList(list).build();
        if (!billingClient) throw std::runtime_error(kClientUnavailable);
        billingClient->queryProductDetailsAsync(
            params, std::make_shared<BillingProductDetailsResponseListener>(dispatcherQueue, alive));
    } catch (const std::exception& e) {
        CompleteInitialize(false, e.what());
    }
}

void GooglePlayBillingBridge::OnProductDetailsResponse(int responseCode, const std::string& debugMessage,
                                                       std::shared_ptr<const bc::QueryProductDetailsResult> result) {
    // A missing result or a missing list is counted as zero products and ends in the "no product
    // details" failure further down.
    auto list = result ? result->getProductDetailsList() : nullptr;
    auto unfetched = result ? result->getUnfetchedProductList() : nullptr;
    std::size_t returned = list ? list->size() : 0;
    std::size_t unfetchedCount = unfetched ? unfetched->size() : 0;
    engine::Log::Info(
        "GooglePlayBillingBridge: product details response received. responseCode={0} debugMessage={1} requestedCount={2} "
        "returnedCount={3} unfetchedCount={4}",
        responseCode, OrEmptyMarker(debugMessage), lastProductIds.size(), returned, unfetchedCount);
    if (responseCode != BillingResponseOk) {
        std::string message = debugMessage.empty() ? kQueryFailed : debugMessage;
        if (pendingPurchaseDefinition) FailPendingPurchase(false, message);
        CompleteInitialize(false, message);
        return;
    }

    // Cleared only after the response code was checked, so a failed query leaves the details
    // loaded so far in place. From here on both maps reflect this answer alone.
    localizedPrices.clear();
    productDetailsById.clear();
    if (list) {
        for (const auto& details : *list) {
            if (!details || details->getProductId().empty()) continue;
            const std::string& id = details->getProductId();
            std::string price = FormattedPrice(*details);
            // The details object itself is kept, not just its price, because the launch has to
            // hand it back to the store.
            productDetailsById.InsertOrAssign(id, details);
            localizedPrices.InsertOrAssign(id, price);
            engine::Log::Info(
                "GooglePlayBillingBridge: product detail loaded. productId={0} formattedPrice={1} hasOfferToken={2}", id,
                OrEmptyMarker(price), !OfferToken(*details).empty());
        }
    }
    // Missing products are only reported. If three ids were requested and two came back, the third
    // is named in the log and the initialisation still succeeds with two.
    std::vector<std::string> missing;
    for (const std::string& id : lastProductIds)
        if (!productDetailsById.contains(id)) missing.push_back(id);
    if (!missing.empty()) engine::Log::Warning("GooglePlayBillingBridge: product details missing for " + Join(missing));

    // Not a single usable product is a failure even though the response code was OK.
    if (productDetailsById.empty()) {
        if (pendingPurchaseDefinition)
            FailPendingPurchase(false, std::string(kNoDetails) + " productId=" + PendingProductId());
        CompleteInitialize(false, kNoDetails);
        return;
    }
    // Without a waiting purchase this query belonged to an initialisation, which ends here.
    if (!pendingPurchaseDefinition) {
        CompleteInitialize(true, "");
        return;
    }
    if (productDetailsById.contains(PendingProductId())) {
        // The purchase may have come through the connecting path with isReady still false, so it
        // is set before the launch goes on.
        isReady = true;
        engine::Log::Info(
            "GooglePlayBillingBridge: on-demand product query succeeded, continuing purchase launch. productId={0} "
            "loadedDetailCount={1}",
            PendingProductId(), productDetailsById.size());
        TryLaunchPendingPurchase();
        return;
    }
    FailPendingPurchase(false, "Google Play returned no product details for " + PendingProductId());
}

// Ends an initialisation, and also records the outcome of a connection or query made for a
// purchase. In that case no callback may be waiting, but isReady still follows success, so after a
// failure the next purchase connects again.
void GooglePlayBillingBridge::CompleteInitialize(bool success, const std::string& message) {
    isReady = success;
    engine::Log::Info(
        "GooglePlayBillingBridge: initialize completed. success={0} isReady={1} loadedDetailCount={2} message={3}", success,
        isReady, productDetailsById.size(), OrEmptyMarker(message));
    // Emptying the field makes the answer a single one: a later timeout or disconnect finds no
    // callback. It also lets the callback start a new Initialize.
    BillingInitializeCallback done = std::exchange(initializeCallback, nullptr);
    if (done) done(success, message);
}

// --- purchase ---------------------------------------------------------------------------------

void GooglePlayBillingBridge::Purchase(engine::Component&, const RechargeProductDefinition* definition,
                                       std::string obfuscatedAccountId, BillingPurchaseCallback callback) {
    engine::Log::Info(
        "GooglePlayBillingBridge: purchase requested. productId={0} isReady={1} billingClientNull={2} loadedDetailCount={3}",
        definition ? definition->ProductId : std::string(), isReady, billingClient == nullptr,
        productDetailsById.size());
    // Used only before the callback is moved into its field, so a rejected request leaves the
    // stored purchase state untouched.
    auto reject = [&callback](const char* message) {
        PlatformPurchaseResult result;
        result.ErrorMessage = message;
        if (callback) callback(std::move(result));
    };
    if (!definition || definition->ProductId.empty()) return reject(kNotConfigured);
    // Checked before anything is stored, since the purchase screen cannot be opened without an
    // activity. The call also refreshes the field that the launch reads.
    if (!FetchCurrentActivity()) return reject(kActivityUnavailable);

    purchaseCallback = std::move(callback);
    // Copied, because the store answers long after this call and the caller's pointer need not
    // stay valid until then.
    pendingPurchaseDefinition = *definition;
    pendingPurchaseObfuscatedAccountId = std::move(obfuscatedAccountId);

    const std::string& productId = definition->ProductId;
    // A direct launch needs a client, a ready bridge and loaded details. The other two branches
    // differ only in what they log: EnsureProductDetailsForPurchase decides by itself between a
    // query alone and a new connection followed by a query.
    if (billingClient && isReady && productDetailsById.contains(productId)) {
        TryLaunchPendingPurchase();
    } else if (billingClient && isReady) {
        engine::Log::Warning(
            "GooglePlayBillingBridge: product details are missing before launch, querying current SKU on demand. "
            "requestedProductId={0} loadedProductIds=[{1}]",
            productId, LoadedProductIds());
        EnsureProductDetailsForPurchase(productId);
    } else {
        engine::Log::Warning(
            "GooglePlayBillingBridge: purchase requires an on-demand billing reconnect/query. productId={0} isReady={1} "
            "billingClientNull={2}",
            productId, isReady, billingClient == nullptr);
        EnsureProductDetailsForPurchase(productId);
    }
}

// Expects the pending purchase to be stored already, because the answer to the query finds it
// there and goes on to launch it.
void GooglePlayBillingBridge::EnsureProductDetailsForPurchase(const std::string& productId) {
    if (productId.empty()) return FailPendingPurchase(false, kNotConfigured);
    // Needed here too, since a purchase can arrive without an earlier Initialize and the listeners
    // need the queue.
    EnsureDispatcher();
    std::shared_ptr<bc::Activity> activity = FetchCurrentActivity();
    if (!activity) return FailPendingPurchase(false, kActivityUnavailable);
    // Narrows the request to the wanted product; the connecting path hands this same list to the
    // setup listener.
    lastProductIds = {productId};
    if (billingClient && isReady) {
        engine::Log::Info(
            "GooglePlayBillingBridge: billing client already connected, querying current product on demand. productId={0}",
            productId);
        QueryProductDetails(lastProductIds);
        return;
    }
    engine::Log::Info(
        "GooglePlayBillingBridge: connecting billing client for on-demand product query. productId={0} activityPackage={1}",
        productId, activity->getPackageName());
    EnsureClientAndConnect();
}

// Returns without answering the caller when the launch succeeds; on failure it answers through
// FailPendingPurchase. Does nothing when no purchase is pending.
void GooglePlayBillingBridge::TryLaunchPendingPurchase() {
    if (!pendingPurchaseDefinition) return;
    if (!billingClient) return FailPendingPurchase(false, kClientUnavailable);
    const std::string productId = PendingProductId();
    auto found = productDetailsById.find(productId);
    if (found == productDetailsById.end() || !found->second) {
        engine::Log::Warning(
            "GooglePlayBillingBridge: launch aborted because product details are still missing after query. "
            "requestedProductId={0} loadedProductIds=[{1}]",
            productId, LoadedProductIds());
        return FailPendingPurchase(false, "Google Play Billing product details are not loaded for " + productId);
    }
    // Holds its own share, so the details stay valid during the launch even if the map is cleared
    // meanwhile.
    std::shared_ptr<const bc::ProductDetails> details = found->second;
    try {
        std::shared_ptr<bc::Activity> activity = currentActivity;
        // Thrown so that a missing activity takes the same logged failure path as an exception
        // from the store library.
        if (!activity) throw std::runtime_error(kActivityUnavailable);
        std::string offerToken = OfferToken(*details);
        engine::Log::Info(
            "GooglePlayBillingBridge: launching billing flow. productId={0} formattedPrice={1} hasOfferToken={2} "
            "obfuscatedAccountIdLength={3} activityPackage={4}",
            productId, OrEmptyMarker(FormattedPrice(*details)), !offerToken.empty(),
            pendingPurchaseObfuscatedAccountId.size(), activity->getPackageName());
        auto productParams = bc::BillingFlowParams::ProductDetailsParams::newBuilder().setProductDetails(details);
        // The token is optional: products without a one-time offer are launched with their details
        // alone.
        if (!offerToken.empty()) productParams.setOfferToken(offerToken);
        auto flowParams = bc::BillingFlowParams::newBuilder().setProductDetailsParamsList({productParams.build()});
        // The store returns this id with the purchase, where ParsePurchase reads it back to tie
        // the purchase to its order.
        if (!pendingPurchaseObfuscatedAccountId.empty()) flowParams.setObfuscatedAccountId(pendingPurchaseObfuscatedAccountId);
        bc::BillingResult result = billingClient->launchBillingFlow(*activity, flowParams.build());
        engine::Log::Info("GooglePlayBillingBridge: launchBillingFlow completed. productId={0} responseCode={1} debugMessage={2}",
                          productId, result.getResponseCode(), OrEmptyMarker(result.getDebugMessage()));
        // An OK here only says that the purchase screen was started, so the purchase stays pending
        // until OnPurchasesUpdated. Code 1 fails it as cancelled by the user, and other codes fail
        // it as an error.
        if (result.getResponseCode() != BillingResponseOk) {
            FailPendingPurchase(result.getResponseCode() == BillingResponseUserCanceled,
                                result.getDebugMessage().empty() ? kLaunchFailed : result.getDebugMessage());
        }
    } catch (const std::exception& e) {
        engine::Log::Warning("GooglePlayBillingBridge: launchBillingFlow threw exception. productId={0} exception={1}",
                             productId, e.what());
        FailPendingPurchase(false, e.what());
    }
}

void GooglePlayBillingBridge::FailPendingPurchase(bool userCancelled, const std::string& message) {
    // Callback, id and pending state are all taken or cleared before the callback runs, so it can
    // start a new purchase at once. The id has to be read before the reset or the log would show
    // an empty one.
    BillingPurchaseCallback callback = std::exchange(purchaseCallback, nullptr);
    std::string productId = PendingProductId();
    pendingPurchaseDefinition.reset();
    pendingPurchaseObfuscatedAccountId.clear();
    engine::Log::Warning("GooglePlayBillingBridge: pending purchase failed. productId={0} userCancelled={1} error={2}",
                         productId, userCancelled, message);
    // Reached without a waiting purchase when connecting fails during start-up; the warning above
    // is then the only effect.
    if (!callback) return;
    PlatformPurchaseResult result;
    result.UserCancelled = userCancelled;
    result.ErrorMessage = message;
    callback(std::move(result));
}

void GooglePlayBillingBridge::OnPurchasesUpdated(int responseCode, const std::string& debugMessage,
                                                 bc::PurchaseList purchases) {
    engine::Log::Info("GooglePlayBillingBridge: purchases updated. responseCode={0} debugMessage={1} purchaseCount={2}",
                      responseCode, OrEmptyMarker(debugMessage), purchases ? purchases->size() : 0);
    BillingPurchaseCallback callback = std::exchange(purchaseCallback, nullptr);
    // An update that no purchase waits for is logged and otherwise ignored.
    if (!callback) return;
    pendingPurchaseDefinition.reset();
    // Kept for the fallback below while the field is already free for the next purchase.
    std::string accountId = std::exchange(pendingPurchaseObfuscatedAccountId, {});

    PlatformPurchaseResult result;
    if (responseCode == BillingResponseOk) {
        std::vector<PlatformPurchaseRecord> records = ParsePurchases(purchases);
        // An OK answer without a usable record is reported as a failure, because there is no token
        // to pass on.
        if (records.empty()) {
            result.ErrorMessage = kNoRecords;
        } else {
            PlatformPurchaseRecord record = std::move(records.front());
            // The store's own value wins; the id given at launch only fills a gap.
            if (record.ObfuscatedAccountId.empty()) record.ObfuscatedAccountId = accountId;
            engine::Log::Info("GooglePlayBillingBridge: purchase parsed successfully. productId={0} orderId={1} purchaseState={2}",
                              record.ProductId, record.OrderId, record.PurchaseState);
            // Success means that a purchase record arrived, not that it is paid: a PENDING
            // purchase also ends up here, so the receiver has to look at PurchaseState.
            result.Success = true;
            result.Purchase = std::move(record);
        }
    } else if (responseCode == BillingResponseUserCanceled) {
        result.UserCancelled = true;
        result.ErrorMessage = kCancelled;
    } else {
        result.ErrorMessage = debugMessage.empty() ? kPurchaseFailed : debugMessage;
    }
    callback(std::move(result));
}

// A null purchase gives no record. Otherwise fields the store leaves out stay empty: no products
// means an empty ProductId, and no identifiers means an empty account id.
std::optional<PlatformPurchaseRecord> GooglePlayBillingBridge::ParsePurchase(const bc::Purchase* purchase) {
    if (!purchase) return std::nullopt;
    PlatformPurchaseRecord record;
    if (!purchase->getProducts().empty()) record.ProductId = purchase->getProducts().front();
    record.PurchaseToken = purchase->getPurchaseToken();
    record.OrderId = purchase->getOrderId();
    record.PurchaseState = PurchaseStateName(purchase->getPurchaseState());
    if (auto identifiers = purchase->getAccountIdentifiers()) record.ObfuscatedAccountId = identifiers->getObfuscatedAccountId();
    return record;
}

std::vector<PlatformPurchaseRecord> GooglePlayBillingBridge::ParsePurchases(const bc::PurchaseList& purchases) {
    std::vector<PlatformPurchaseRecord> records;
    if (!purchases) return records;
    // Keeps the store's order and skips null entries, so the result can be shorter than the input.
    for (const auto& purchase : *purchases)
        if (auto record = ParsePurchase(purchase.get())) records.push_back(std::move(*record));
    return records;
}

// --- restore ----------------------------------------------------------------------------------

void GooglePlayBillingBridge::RestorePurchases(engine::Component&, BillingRestoreCallback callback) {
    // The caller is still answered, with an empty list. That list looks the same as "no purchases
    // held", here and in the failure cases below.
    if (!isReady || !billingClient) {
        if (callback) callback({});
        return;
    }
    // Stored before the query starts, since the answer is delivered through this field.
    restoreCallback = std::move(callback);
    try {
        bc::QueryPurchasesParams params = bc::QueryPurchasesParams::newBuilder().setProductType(ProductTypeInApp).build();
        billingClient->queryPurchasesAsync(params, std::make_shared<BillingPurchasesResponseListener>(dispatcherQueue, alive));
    } catch (const std::exception&) {
        // Taken out of the field so that an answer arriving afterwards finds no callback and the
        // caller is not answered twice.
        BillingRestoreCallback done = std::exchange(restoreCallback, nullptr);
        if (done) done({});
    }
}

void GooglePlayBillingBridge::OnQueryPurchasesResponse(int responseCode, const std::string&, bc::PurchaseList purchases) {
    BillingRestoreCallback callback = std::exchange(restoreCallback, nullptr);
    if (!callback) return;
    callback(responseCode == BillingResponseOk ? ParsePurchases(purchases) : std::vector<PlatformPurchaseRecord>{});
}

}  // namespace Kelvado::OnlineSdk
