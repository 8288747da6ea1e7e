#pragma once
// The one place where the online layer talks to the store: connects the store library's
// client, loads product details and prices for the catalog's product ids, launches the
// purchase screen with the server's order number attached, turns the store's answers into
// plain records and lists the purchases the store still holds. It never consumes or
// acknowledges anything: finishing purchases is the game server's job.
//
// The library's listeners run on its own threads; they only copy their arguments into a
// closure for the main-thread dispatcher, so every field below is touched on the main thread.
// The library is reached through the App's activity host (billingclient::IActivityHost).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/util/OrderedMap.h"
#include "src/commerce/BillingCallbackDispatcher.h"
#include "src/commerce/PlatformBilling.h"
#include "src/commerce/billingclient/BillingClient.h"

namespace Kelvado::OnlineSdk {

class GoogleSdkLocalConfig;

class GooglePlayBillingBridge : public IPlatformBilling {
public:
    static constexpr int BillingResponseOk = 0;
    static constexpr int BillingResponseUserCanceled = 1;
    static constexpr const char* ProductTypeInApp = "inapp";
    // Initialisation that the store leaves unanswered this long (real time) completes as failed,
    // so start-up never waits for ever on a setup that never finishes.
    static constexpr double InitializeTimeoutSeconds = 15.0;

    GooglePlayBillingBridge();
    explicit GooglePlayBillingBridge(const GoogleSdkLocalConfig& config);
    ~GooglePlayBillingBridge() override;
    GooglePlayBillingBridge(const GooglePlayBillingBridge&) = delete;
    GooglePlayBillingBridge& operator=(const GooglePlayBillingBridge&) = delete;

    bool IsAvailable() const override { return true; }
    bool IsReady() const override { return isReady; }
    void Initialize(engine::Component& runner, const RechargeProductList& products,
                    BillingInitializeCallback callback) override;
    std::string GetLocalizedPrice(std::string_view productId) const override;
    void Purchase(engine::Component& runner, const RechargeProductDefinition* definition,
                  std::string obfuscatedAccountId, BillingPurchaseCallback callback) override;
    void RestorePurchases(engine::Component& runner, BillingRestoreCallback callback) override;

    // Handlers the listeners' closures run on the main thread.
    void OnBillingSetupFinished(int responseCode, const std::string& debugMessage, const std::vector<std::string>& productIds);
    void OnBillingServiceDisconnected();
    void OnProductDetailsResponse(int responseCode, const std::string& debugMessage,
                                  std::shared_ptr<const billingclient::QueryProductDetailsResult> result);
    void OnPurchasesUpdated(int responseCode, const std::string& debugMessage, billingclient::PurchaseList purchases);
    void OnQueryPurchasesResponse(int responseCode, const std::string& debugMessage, billingclient::PurchaseList purchases);

    static std::optional<PlatformPurchaseRecord> ParsePurchase(const billingclient::Purchase* purchase);
    static std::vector<PlatformPurchaseRecord> ParsePurchases(const billingclient::PurchaseList& purchases);

private:
    // Shared with the listeners' closures: empty once the bridge is gone.
    using AliveToken = std::shared_ptr<GooglePlayBillingBridge*>;

    void EnsureDispatcher();
    std::shared_ptr<billingclient::Activity> FetchCurrentActivity();
    void EnsureClientAndConnect();
    void QueryProductDetails(const std::vector<std::string>& ids);
    void EnsureProductDetailsForPurchase(const std::string& productId);
    void TryLaunchPendingPurchase();
    void FailPendingPurchase(bool userCancelled, const std::string& message);
    void CompleteInitialize(bool success, const std::string& message);
    std::string LoadedProductIds() const;
    std::string PendingProductId() const { return pendingPurchaseDefinition ? pendingPurchaseDefinition->ProductId : ""; }
    void ArmInitializeTimeout();
    static engine::Routine InitializeTimeout(std::weak_ptr<GooglePlayBillingBridge*> bridge, int generation);

    engine::OrderedMap<std::string, std::string> localizedPrices;
    engine::OrderedMap<std::string, std::shared_ptr<const billingclient::ProductDetails>> productDetailsById;
    std::shared_ptr<billingclient::BillingClient> billingClient;
    std::shared_ptr<billingclient::Activity> currentActivity;
    engine::Ref<BillingCallbackDispatcher> dispatcher;
    std::shared_ptr<BillingCallbackQueue> dispatcherQueue;
    std::shared_ptr<billingclient::PurchasesUpdatedListener> purchasesUpdatedListener;
    BillingInitializeCallback initializeCallback;
    BillingPurchaseCallback purchaseCallback;
    BillingRestoreCallback restoreCallback;
    std::vector<std::string> lastProductIds;
    std::optional<RechargeProductDefinition> pendingPurchaseDefinition;
    std::string pendingPurchaseObfuscatedAccountId;
    bool isReady = false;

    int initializeGeneration = 0;
    AliveToken alive;
};

}  // namespace Kelvado::OnlineSdk
