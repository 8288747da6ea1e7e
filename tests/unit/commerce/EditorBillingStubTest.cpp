// The store stand-in of development hosts: ready at once, every purchase granted on the spot.

#include <gtest/gtest.h>

#include "src/commerce/EditorBillingStub.h"
#include "tests/unit/commerce/CommerceTestSupport.h"

namespace {

using namespace Kelvado::OnlineSdk;

TEST(EditorBillingStub, SucceedsAtOnceWithAFreshTokenAndNoPrices) {
    KelvadoPuzzle::testing::ShellApp shell;
    commerce_test::Runner& runner = engine::GameObject::Create("Runner").AddComponent<commerce_test::Runner>();
    EditorBillingStub stub;
    // No frame is stepped in this test, so each callback has to run before the call that takes it
    // returns.
    bool initialized = false;
    stub.Initialize(runner, {commerce_test::Product("coins_small")}, [&](bool success, std::string message) {
        initialized = success && message.empty();
    });
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(stub.IsReady());
    EXPECT_EQ(stub.GetLocalizedPrice("coins_small"), "");

    std::vector<PlatformPurchaseResult> results;
    auto product = commerce_test::Product("coins_small");
    // Buys the same product for the same account twice, so that only a freshly made token can
    // differ between the results.
    for (int i = 0; i < 2; ++i)
        stub.Purchase(runner, product.get(), "ORDER-9", [&](PlatformPurchaseResult r) { results.push_back(std::move(r)); });
    ASSERT_EQ(results.size(), 2u);
    // Stops the test before the optional purchase record is dereferenced.
    ASSERT_TRUE(results[0].Success && results[0].Purchase);
    EXPECT_EQ(results[0].Purchase->PurchaseState, "PURCHASED");
    EXPECT_EQ(results[0].Purchase->ObfuscatedAccountId, "ORDER-9");
    EXPECT_EQ(results[0].Purchase->PurchaseToken.size(), 32u);
    EXPECT_NE(results[0].Purchase->PurchaseToken, results[1].Purchase->PurchaseToken);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(results[0].Purchase->OrderId.rfind("EDITOR_", 0), 0u);

    // Starts at -1 to tell a callback that never ran from one that received an empty list.
    int restored = -1;
    stub.RestorePurchases(runner, [&](std::vector<PlatformPurchaseRecord> records) { restored = int(records.size()); });
    EXPECT_EQ(restored, 0);
}

}  // namespace
