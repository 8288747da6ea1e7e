// Buying a coin pack of the shipped catalog in the sandbox store headless, through the
// purchase sheet's buttons as a player taps them: Cancel, "Buy, pay later", Buy; then a
// restart on the same data directory, where the purchases query answers what was bought.

#include <gtest/gtest.h>

#include "engine/platform/Resources.h"
#include "engine/ui/Text.h"
#include "server/devtokens/SandboxPurchaseToken.h"
#include "src/commerce/RechargeProductCatalog.h"
#include "tests/unit/commerce/CommerceTestSupport.h"
#include "tests/unit/engine/platform/TempDir.h"

namespace {

using namespace Kelvado::OnlineSdk;
using commerce_test::BillingHarness;

constexpr const char* kSheet = "SandboxPurchaseSheet/Sheet";

struct SandboxPurchaseTest : ::testing::Test {
    engine::testing::TempDir dataDir;
    RechargeProductList products;

    void SetUp() override {
        engine::Resources resources(std::string(KELVADO_SOURCE_DIR) + "/assets/Resources");
        products = RechargeProductCatalog(&resources).AllProducts();
    }

    static std::string SheetText(const char* child) {
        engine::GameObject* go = engine::GameObject::Find(std::string(kSheet) + "/" + child);
        return go ? go->GetComponent<engine::Text>()->text() : "<missing>";
    }
};

TEST_F(SandboxPurchaseTest, BuysACoinPackThroughTheSheetAndFindsItAfterARestart) {
    std::string boughtToken;
    {
        BillingHarness h(dataDir.Path());
        h.Initialize(products);
        h.Settle();
        ASSERT_TRUE(h.answers.initializeSuccess) << h.answers.initializeMessage;
        EXPECT_EQ(h.bridge->GetLocalizedPrice("coins_large"), "$9.99");
        RechargeProductPtr pack = products.front();
        ASSERT_EQ(pack->ProductId, "coins_small");

        // Cancel.
        h.Purchase(pack.get(), "ORDER-A");
        h.Settle();
        ASSERT_TRUE(h.store->IsSheetOpen());
        EXPECT_EQ(SheetText("Title"), "100 Coins");
        EXPECT_EQ(SheetText("Price"), "$0.99");
        h.Tap("SandboxPurchaseSheet/Sheet/CancelButton");
        h.Settle();
        EXPECT_FALSE(h.store->IsSheetOpen());
        EXPECT_EQ(engine::GameObject::Find("SandboxPurchaseSheet"), nullptr);
        ASSERT_EQ(h.answers.purchaseCalls, 1);
        EXPECT_TRUE(h.answers.purchase.UserCancelled);

        // Buy, pay later: a pending purchase without an order id yet.
        h.Purchase(pack.get(), "ORDER-B");
        h.Settle();
        h.Tap("SandboxPurchaseSheet/Sheet/PayLaterButton");
        h.Settle();
        ASSERT_EQ(h.answers.purchaseCalls, 2);
        ASSERT_TRUE(h.answers.purchase.Success);
        EXPECT_EQ(h.answers.purchase.Purchase->PurchaseState, "PENDING");
        EXPECT_EQ(h.answers.purchase.Purchase->OrderId, "");
        EXPECT_EQ(h.answers.purchase.Purchase->ObfuscatedAccountId, "ORDER-B");

        // Buy.
        h.Purchase(pack.get(), "ORDER-C");
        h.Settle();
        h.Tap("SandboxPurchaseSheet/Sheet/BuyButton");
        h.Settle();
        ASSERT_EQ(h.answers.purchaseCalls, 3);
        ASSERT_TRUE(h.answers.purchase.Success);
        const PlatformPurchaseRecord& bought = *h.answers.purchase.Purchase;
        EXPECT_EQ(bought.PurchaseState, "PURCHASED");
        EXPECT_EQ(bought.ObfuscatedAccountId, "ORDER-C");
        auto verified = kelvado::devtokens::VerifySandboxPurchaseToken(bought.PurchaseToken, commerce_test::kStoreKey);
        ASSERT_TRUE(verified.Ok());
        EXPECT_EQ(verified.claims.orderId, bought.OrderId);
        boughtToken = bought.PurchaseToken;
    }

    // A restart: a new store and bridge over the same data directory.
    BillingHarness h(dataDir.Path());
    h.Initialize(products);
    h.Settle();
    ASSERT_TRUE(h.bridge->IsReady());
    h.Restore();
    h.Settle();
    ASSERT_EQ(h.answers.restored.size(), 2u);
    EXPECT_EQ(h.answers.restored[0].PurchaseState, "PENDING");
    EXPECT_EQ(h.answers.restored[1].PurchaseToken, boughtToken);

    // The sandbox control settles the pending one; the store then reports it purchased.
    EXPECT_EQ(h.store->SettlePendingPurchases(), 1);
    h.Restore();
    h.Settle();
    ASSERT_EQ(h.answers.restored.size(), 2u);
    EXPECT_EQ(h.answers.restored[0].PurchaseState, "PURCHASED");
    EXPECT_FALSE(h.answers.restored[0].OrderId.empty());
    auto settled = kelvado::devtokens::VerifySandboxPurchaseToken(h.answers.restored[0].PurchaseToken, commerce_test::kStoreKey);
    ASSERT_TRUE(settled.Ok());
    EXPECT_EQ(settled.claims.purchaseState, kelvado::devtokens::PurchaseState::Purchased);
    EXPECT_EQ(settled.claims.obfuscatedAccountId, "ORDER-B");
}

}  // namespace
