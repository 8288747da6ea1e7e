/*
 * Runs the purchase cycle of the sandbox store: Launch reserves the one open sheet and shows it,
 * Choose turns the choice into a signed and saved purchase or a cancellation, and the client that
 * launched hears the result. The purchases, the clients, the open sheet and the order counter are
 * guarded by _mutex. Save, SignToken and ToLibraryPurchase take no lock themselves, so locked
 * sections can call them. Clients are called, and the sheet is opened or closed, after the lock is
 * released.
 */
#include "desktop/store/SandboxStore.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "desktop/store/SandboxBillingClient.h"
#include "desktop/store/SandboxPurchaseSheet.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "server/devtokens/Crypto.h"
#include "server/devtokens/SandboxPurchaseToken.h"

namespace Kelvado::Desktop {
namespace {

namespace bc = billingclient;
using nlohmann::json;

// UTC wall clock time in milliseconds since the Unix epoch, from the app's clock; 0 when no app is
// current. The divisor is the number of ticks in one millisecond, so any fraction is dropped.
long long NowMilliseconds() {
    engine::App* app = engine::App::TryCurrent();
    if (!app) return 0;
    return (app->wallClock().UtcNowTicks() - engine::kUnixEpochTicks) / (engine::kTicksPerSecond / 1000);
}

}  // namespace

std::string ReadSandboxStoreKey(const std::string& deploymentConfigPath) {
    std::ifstream in(deploymentConfigPath, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // it ends in the same empty result as a missing file or member.
    json doc = json::parse(text.str(), nullptr, false);
    if (!doc.is_object() || !doc.contains("sandboxStoreKey") || !doc["sandboxStoreKey"].is_string()) return {};
    return doc["sandboxStoreKey"].get<std::string>();
}

SandboxStoreSettings DefaultSandboxStoreSettings(const std::string& dataDirectory) {
    SandboxStoreSettings settings;
    settings.catalogPath = KELVADO_SANDBOX_CATALOG_PATH;
    settings.dataDirectory = dataDirectory;
    // A variable that is set but empty counts as unset, so the configuration file is still
    // consulted.
    if (const char* key = std::getenv("KELVADO_SANDBOX_STORE_KEY"); key && *key) settings.storeKey = key;
    else settings.storeKey = ReadSandboxStoreKey(KELVADO_SANDBOX_DEPLOY_CONFIG);
    return settings;
}

// A catalog that fails to load is logged and leaves the store without products, but construction
// goes on and the saved purchases are still read. Load needs no lock here because nothing else can
// reach the store yet.
SandboxStore::SandboxStore(SandboxStoreSettings settings) : _settings(std::move(settings)) {
    if (!_settings.catalogPath.empty()) {
        auto loaded = SandboxCatalog::Load(_settings.catalogPath);
        if (loaded) _catalog = std::move(loaded).value();
        else engine::Log::Error("Sandbox store: {0}", loaded.error());
    }
    Load();
}

SandboxStore::~SandboxStore() = default;

// --- persistence ------------------------------------------------------------------------------

void SandboxStore::Load() {
    if (_settings.dataDirectory.empty()) return;
    // value() falls back to the default for an absent member but throws when a member has the
    // wrong type. The catch below then ends the reading: entries already added stay, and the rest
    // of the list is not loaded.
    try {
        engine::DataDirectory dir(_settings.dataDirectory);
        if (!dir.Exists(FileName)) return;
        json doc = json::parse(dir.ReadAllText(FileName), nullptr, false);
        if (!doc.is_object()) {
            engine::Log::Warning("Sandbox store: {0} is unreadable; starting with no purchases.", FileName);
            return;
        }
        _orderSequence = doc.value("orderSequence", 0LL);
        for (const json& entry : doc.value("purchases", json::array())) {
            if (!entry.is_object()) continue;
            SandboxPurchase purchase;
            purchase.productId = entry.value("productId", std::string());
            purchase.orderId = entry.value("orderId", std::string());
            purchase.purchaseToken = entry.value("purchaseToken", std::string());
            purchase.purchaseState = entry.value("purchaseState", int{bc::Purchase::PURCHASED});
            purchase.obfuscatedAccountId = entry.value("obfuscatedAccountId", std::string());
            purchase.purchaseTime = entry.value("purchaseTime", 0LL);
            if (!purchase.productId.empty()) _purchases.push_back(std::move(purchase));
        }
    } catch (const std::exception& e) {
        engine::Log::Warning("Sandbox store: cannot read its purchases: {0}", e.what());
    }
}

// Rewrites the whole file from memory. The callers hold _mutex; locking it here again would
// deadlock, as std::mutex is not recursive. A failed write is only logged, so the change stays in
// memory and goes out with the next successful save.
void SandboxStore::Save() const {
    if (_settings.dataDirectory.empty()) return;
    json purchases = json::array();
    for (const SandboxPurchase& p : _purchases)
        purchases.push_back({{"productId", p.productId}, {"orderId", p.orderId}, {"purchaseToken", p.purchaseToken},
                             {"purchaseState", p.purchaseState}, {"obfuscatedAccountId", p.obfuscatedAccountId},
                             {"purchaseTime", p.purchaseTime}});
    json doc{{"orderSequence", _orderSequence}, {"purchases", purchases}};
    try {
        engine::DataDirectory(_settings.dataDirectory).WriteAllText(FileName, doc.dump(2));
    } catch (const std::exception& e) {
        engine::Log::Error("Sandbox store: cannot store its purchases: {0}", e.what());
    }
}

// --- purchases --------------------------------------------------------------------------------

std::string SandboxStore::SignToken(const SandboxPurchase& purchase) const {
    kelvado::devtokens::SandboxPurchaseClaims claims;
    claims.productId = purchase.productId;
    claims.orderId = purchase.orderId;
    claims.purchaseState = purchase.purchaseState == bc::Purchase::PENDING ? kelvado::devtokens::PurchaseState::Pending
                                                                           : kelvado::devtokens::PurchaseState::Purchased;
    claims.obfuscatedAccountId = purchase.obfuscatedAccountId;
    // Milliseconds become whole seconds: 5999 gives 5. Settling signs again with the original
    // purchaseTime, so the issue time stays that of the purchase.
    claims.issuedAt = purchase.purchaseTime / 1000;
    return kelvado::devtokens::CreateSandboxPurchaseToken(claims, _settings.storeKey);
}

// Makes a separate object for the listeners, so they never read an entry of _purchases that a
// later settlement changes. accountIdentifiers stays null when the launch carried no account id.
std::shared_ptr<const bc::Purchase> SandboxStore::ToLibraryPurchase(const SandboxPurchase& purchase) const {
    auto out = std::make_shared<bc::Purchase>();
    out->products = {purchase.productId};
    out->purchaseToken = purchase.purchaseToken;
    // As the store does: a pending purchase has no order id yet.
    out->orderId = purchase.purchaseState == bc::Purchase::PENDING ? std::string() : purchase.orderId;
    out->purchaseState = purchase.purchaseState;
    out->purchaseTime = purchase.purchaseTime;
    if (!purchase.obfuscatedAccountId.empty()) {
        auto ids = std::make_shared<bc::AccountIdentifiers>();
        ids->obfuscatedAccountId = purchase.obfuscatedAccountId;
        out->accountIdentifiers = ids;
    }
    return out;
}

// Pending purchases are listed too, so the caller has to look at purchaseState.
std::vector<std::shared_ptr<const bc::Purchase>> SandboxStore::PurchaseList() const {
    std::lock_guard lock(_mutex);
    std::vector<std::shared_ptr<const bc::Purchase>> list;
    for (const SandboxPurchase& purchase : _purchases) list.push_back(ToLibraryPurchase(purchase));
    return list;
}

std::vector<SandboxPurchase> SandboxStore::OwnedPurchases() const {
    std::lock_guard lock(_mutex);
    return _purchases;
}

// Takes strong references under the lock and returns them, so the callers can reach each client
// without holding _mutex and no client dies during the loop. Clients that have already gone are
// skipped.
std::vector<std::shared_ptr<SandboxBillingClient>> SandboxStore::LiveClients() {
    std::lock_guard lock(_mutex);
    std::vector<std::shared_ptr<SandboxBillingClient>> live;
    for (const auto& weak : _clients)
        if (auto client = weak.lock()) live.push_back(std::move(client));
    return live;
}

int SandboxStore::SettlePendingPurchases() {
    std::vector<std::shared_ptr<const bc::Purchase>> settled;
    {
        std::lock_guard lock(_mutex);
        for (SandboxPurchase& purchase : _purchases) {
            if (purchase.purchaseState != bc::Purchase::PENDING) continue;
            // The state has to change before signing, since the token carries it; the old token
            // still says pending.
            purchase.purchaseState = bc::Purchase::PURCHASED;
            purchase.purchaseToken = SignToken(purchase);
            settled.push_back(ToLibraryPurchase(purchase));
        }
        if (!settled.empty()) Save();
    }
    engine::Log::Info("Sandbox store: settled {0} pending purchase(s).", settled.size());
    if (settled.empty()) return 0;
    auto list = std::make_shared<const bc::ObjectList<bc::Purchase>>(settled);
    // Every live client gets one call with the same list, whichever client launched the purchase.
    // With two pending purchases and three clients that is three calls of two purchases each, and
    // the result is 2. LiveClients takes _mutex, which is why the block above ends first.
    for (auto& client : LiveClients()) client->DeliverPurchasesUpdated(bc::BillingResult(bc::BillingResponseCode::OK, ""), list);
    return static_cast<int>(settled.size());
}

void SandboxStore::Disconnect() {
    for (auto& client : LiveClients()) client->OnServiceDisconnected();
}

void SandboxStore::ClearPurchases() {
    std::lock_guard lock(_mutex);
    // _orderSequence is kept, so numbering goes on: if the last order was 7, the next is 8 even
    // after clearing. An open sheet is not affected.
    _purchases.clear();
    Save();
}

// --- clients and the sheet --------------------------------------------------------------------

std::shared_ptr<bc::BillingClient> SandboxStore::NewClient(bc::BillingClientSettings settings) {
    // shared_from_this requires the store to be owned by a shared_ptr already; otherwise it
    // throws. The store keeps only a weak reference to the client, so the caller decides how long
    // it lives.
    auto client = std::make_shared<SandboxBillingClient>(shared_from_this(), std::move(settings));
    std::lock_guard lock(_mutex);
    _clients.push_back(client);
    return client;
}

bool SandboxStore::CanSetUp(std::string& why) const {
    if (_settings.storeKey.empty()) {
        why = "The sandbox store key is not configured.";
        return false;
    }
    return true;
}

// Reports the reservation made by Launch, which lasts until Choose takes it, not whether the UI
// object exists.
bool SandboxStore::IsSheetOpen() const {
    std::lock_guard lock(_mutex);
    return _sheet.has_value();
}

bc::BillingResult SandboxStore::Launch(std::shared_ptr<SandboxBillingClient> client, const bc::BillingFlowParams& params) {
    // A scripted answer comes before every check, so it is given even to a client that is not
    // ready.
    if (_faults.launchResponseCode) return bc::BillingResult(*_faults.launchResponseCode, "Sandbox store: scripted answer.");
    if (!client->isReady()) return bc::BillingResult(bc::BillingResponseCode::SERVICE_DISCONNECTED, "Service disconnected.");
    const auto& list = params.getProductDetailsParamsList();
    if (list.size() != 1 || !list.front().getProductDetails())
        return bc::BillingResult(bc::BillingResponseCode::DEVELOPER_ERROR, "Exactly one product must be given.");
    const std::string& productId = list.front().getProductDetails()->getProductId();
    const SandboxProduct* product = _catalog.Find(productId);
    if (!product) return bc::BillingResult(bc::BillingResponseCode::ITEM_UNAVAILABLE, "The item is not available.");
    {
        // The checks and the reservation share one lock, so two launches cannot both find the
        // sheet free.
        std::lock_guard lock(_mutex);
        if (_sheet) return bc::BillingResult(bc::BillingResponseCode::ERROR, "A purchase is already in progress.");
        // The purchase state is not looked at, so a pending non-consumable blocks a second launch
        // as well. Consumables skip this and may be held several times.
        if (!product->consumable)
            for (const SandboxPurchase& owned : _purchases)
                if (owned.productId == productId)
                    return bc::BillingResult(bc::BillingResponseCode::ITEM_ALREADY_OWNED, "Item is already owned.");
        _sheet = OpenSheet{client, productId, params.getObfuscatedAccountId()};
    }
    SandboxPurchaseSheet::Open(*product, weak_from_this());
    return bc::BillingResult(bc::BillingResponseCode::OK, "");
}

// Completes the reservation made by Launch. The first choice takes it, so a second tap finds
// nothing and returns without a second purchase.
void SandboxStore::Choose(SheetChoice choice) {
    std::optional<OpenSheet> sheet;
    SandboxPurchase purchase;
    {
        std::lock_guard lock(_mutex);
        if (!_sheet) return;
        sheet = std::move(_sheet);
        // Moving out of an optional leaves it engaged with a moved-from value; without the reset
        // the store would report an open sheet forever.
        _sheet.reset();
        if (choice != SheetChoice::Cancel) {
            purchase.productId = sheet->productId;
            // The counter is raised before use, so the first order ever is number 1. Save below
            // stores the new value, which keeps the sequence running after a restart.
            purchase.orderId = "GPA.SANDBOX-" + std::to_string(++_orderSequence) + "-" + kelvado::devtokens::RandomHex(4);
            purchase.purchaseState = choice == SheetChoice::Buy ? bc::Purchase::PURCHASED : bc::Purchase::PENDING;
            purchase.obfuscatedAccountId = sheet->accountId;
            purchase.purchaseTime = NowMilliseconds();
            // Comes last because the token is built from the fields set above.
            purchase.purchaseToken = SignToken(purchase);
            _purchases.push_back(purchase);
            Save();
        }
    }
    SandboxPurchaseSheet::Close();
    auto client = sheet->client.lock();
    // The purchase is already recorded, so when the client has gone only the callback is lost;
    // PurchaseList still reports it.
    if (!client) return;
    if (choice == SheetChoice::Cancel) {
        client->DeliverPurchasesUpdated(bc::BillingResult(bc::BillingResponseCode::USER_CANCELED, "User canceled."), nullptr);
        return;
    }
    auto list = std::make_shared<const bc::ObjectList<bc::Purchase>>(bc::ObjectList<bc::Purchase>{ToLibraryPurchase(purchase)});
    client->DeliverPurchasesUpdated(bc::BillingResult(bc::BillingResponseCode::OK, ""), list);
}

}  // namespace Kelvado::Desktop
