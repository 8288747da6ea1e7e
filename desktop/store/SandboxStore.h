#pragma once
// The desktop sandbox store: a stand-in for the device's store service behind the billing
// library's mirror. It sells the products of the sandbox catalog file, shows a purchase sheet
// drawn by the game's UI layer (Buy, "Buy, pay later", Cancel), signs purchase tokens with the
// sandbox store key in the form the game server verifies, keeps owned purchases in its own file
// in the data directory (so the purchases query answers them after a restart) and calls every
// listener on its own thread. Scriptable faults make each failure answer reachable from tests.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "desktop/store/SandboxCatalog.h"
#include "desktop/store/SandboxWorker.h"
#include "src/commerce/billingclient/BillingClient.h"

namespace Kelvado::Desktop {

struct SandboxStoreSettings {
    std::string catalogPath;    // the sandbox catalog file
    std::string dataDirectory;  // holds "sandbox-store.json"; empty: purchases live in memory only
    std::string storeKey;       // signs purchase tokens; empty: the store cannot be set up
    std::string packageName = "com.kelvado.puzzle";
};

// The development settings: the catalog file shipped with the sandbox, the data directory
// given, and the key from $KELVADO_SANDBOX_STORE_KEY or else the development deployment
// configuration's "sandboxStoreKey".
SandboxStoreSettings DefaultSandboxStoreSettings(const std::string& dataDirectory);
// The "sandboxStoreKey" member of a deployment configuration file; empty when absent.
std::string ReadSandboxStoreKey(const std::string& deploymentConfigPath);

// What the next calls answer; OK everywhere by default.
struct SandboxFaults {
    bool setupNeverAnswers = false;  // startConnection calls nothing back
    int setupResponseCode = billingclient::BillingResponseCode::OK;
    int productDetailsResponseCode = billingclient::BillingResponseCode::OK;
    std::optional<int> launchResponseCode;  // answers launchBillingFlow without a sheet
    int purchasesResponseCode = billingclient::BillingResponseCode::OK;
};

enum class SheetChoice { Buy, PayLater, Cancel };

// One purchase the store holds, as it stores it.
struct SandboxPurchase {
    std::string productId;
    std::string orderId;  // reserved at purchase; reported only once the purchase is settled
    std::string purchaseToken;
    int purchaseState = billingclient::Purchase::PURCHASED;
    std::string obfuscatedAccountId;
    long long purchaseTime = 0;
};

class SandboxBillingClient;

class SandboxStore : public std::enable_shared_from_this<SandboxStore> {
public:
    static constexpr const char* FileName = "sandbox-store.json";

    explicit SandboxStore(SandboxStoreSettings settings);
    ~SandboxStore();

    const SandboxStoreSettings& settings() const { return _settings; }
    const SandboxCatalog& catalog() const { return _catalog; }
    SandboxFaults& faults() { return _faults; }

    // --- the sandbox controls ---
    // Every pending purchase becomes purchased (new token, order id reported); live clients
    // hear of each through their purchases listener. Returns how many were settled.
    int SettlePendingPurchases();
    // The service drops every connection: clients' state listeners hear of it.
    void Disconnect();
    // Forgets every owned purchase (also in the file).
    void ClearPurchases();
    std::vector<SandboxPurchase> OwnedPurchases() const;
    // Waits until the store's thread has delivered everything queued so far.
    void WaitIdle() { _worker.WaitIdle(); }
    bool IsSheetOpen() const;
    // The choice on the open sheet, as its buttons make it. Main thread.
    void Choose(SheetChoice choice);

    // --- what the clients call (main thread) ---
    std::shared_ptr<billingclient::BillingClient> NewClient(billingclient::BillingClientSettings settings);
    void Post(std::function<void()> task) { _worker.Post(std::move(task)); }
    bool CanSetUp(std::string& why) const;
    std::vector<std::shared_ptr<const billingclient::Purchase>> PurchaseList() const;
    // Checks the launch and opens the sheet; the choice is reported to `client`'s listener.
    billingclient::BillingResult Launch(std::shared_ptr<SandboxBillingClient> client, const billingclient::BillingFlowParams& params);

private:
    struct OpenSheet {
        std::weak_ptr<SandboxBillingClient> client;
        std::string productId;
        std::string accountId;
    };

    void Load();
    void Save() const;
    std::shared_ptr<const billingclient::Purchase> ToLibraryPurchase(const SandboxPurchase& purchase) const;
    std::string SignToken(const SandboxPurchase& purchase) const;
    std::vector<std::shared_ptr<SandboxBillingClient>> LiveClients();

    SandboxStoreSettings _settings;
    SandboxCatalog _catalog;
    SandboxFaults _faults;
    mutable std::mutex _mutex;  // the purchases and the clients
    std::vector<SandboxPurchase> _purchases;
    std::vector<std::weak_ptr<SandboxBillingClient>> _clients;
    std::optional<OpenSheet> _sheet;
    long long _orderSequence = 0;
    SandboxWorker _worker;  // last: stopped (and drained) before the state it reads goes away
};

}  // namespace Kelvado::Desktop
