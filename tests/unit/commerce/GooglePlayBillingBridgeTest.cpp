// The store bridge against the sandbox store: initialisation with full, partial and empty
// catalogs, prices, purchases that launch at once or after an on-demand query, every failure
// answer, the purchases query, and a setup that never answers or drops the connection.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "server/devtokens/SandboxPurchaseToken.h"
#include "tests/unit/commerce/CommerceTestSupport.h"

namespace {

using namespace Kelvado::OnlineSdk;
using commerce_test::BillingHarness;
using commerce_test::Product;
using Kelvado::Desktop::SheetChoice;

// The log capture is declared before the harness, so it is already listening while the harness is
// built and outlives it. The products are members because Purchase takes a raw pointer, which
// stays valid here for the whole test.
struct BridgeTest : ::testing::Test {
    engine::LogCapture log;
    BillingHarness h;
    RechargeProductPtr small = Product("coins_small", "coin_pack_1", "coin_pack_100");
    RechargeProductPtr medium = Product("coins_medium", "coin_pack_2", "coin_pack_530");
    RechargeProductPtr noAds = Product("no_ads");

    // Brings the bridge to the ready state through the store's thread and the frames that drain
    // its queue. It expects exactly one initialise answer in total, so it must be the first
    // initialisation of a test.
    void InitializeReady(const RechargeProductList& products) {
        h.Initialize(products);
        h.Settle();
        ASSERT_EQ(h.answers.initializeCalls, 1);
        ASSERT_TRUE(h.answers.initializeSuccess) << h.answers.initializeMessage;
        ASSERT_TRUE(h.bridge->IsReady());
    }
    // Buys `definition` through the sheet with `choice`.
    void Buy(const RechargeProductDefinition& definition, SheetChoice choice, std::string accountId = "ORDER-1") {
        // The count is compared with its earlier value so that one test can buy several times.
        int before = h.answers.purchaseCalls;
        h.Purchase(&definition, std::move(accountId));
        // The first settling lets the launch open the sheet, and the one after the choice carries
        // the answer back. Choosing before the sheet is open would have nothing to act on.
        h.Settle();
        ASSERT_TRUE(h.store->IsSheetOpen());
        h.store->Choose(choice);
        h.Settle();
        ASSERT_EQ(h.answers.purchaseCalls, before + 1);
    }
};

TEST_F(BridgeTest, EmptyCatalogIsReadyAtOnceWithoutTouchingTheStore) {
    // The only product has an empty id, which is dropped and leaves nothing to query. The answer
    // comes inside the call, as no frame is run before the checks.
    h.Initialize({Product("")});
    EXPECT_EQ(h.answers.initializeCalls, 1);
    EXPECT_TRUE(h.answers.initializeSuccess);
    EXPECT_EQ(h.answers.initializeMessage, "");
    EXPECT_TRUE(h.bridge->IsReady());
    EXPECT_FALSE(log.Contains("connecting billing client"));
}

TEST_F(BridgeTest, InitializeLoadsStorePricesAndDeduplicatesIds) {
    // The third product repeats the id coins_small under another key. Ids are what the store is
    // asked for, so three definitions become a productCount of 2.
    InitializeReady({small, medium, Product("coins_small", "again")});
    EXPECT_EQ(h.bridge->GetLocalizedPrice("coins_small"), "$0.99");
    EXPECT_EQ(h.bridge->GetLocalizedPrice("coins_medium"), "$4.99");
    EXPECT_EQ(h.bridge->GetLocalizedPrice(""), "");
    EXPECT_TRUE(log.Contains("initialize requested. productCount=2 productIds=[coins_small, coins_medium]"));
    EXPECT_TRUE(log.Contains("product detail loaded. productId=coins_small formattedPrice=$0.99 hasOfferToken=True"));
}

TEST_F(BridgeTest, PartialProductDetailsSucceedAndLogTheMissingIds) {
    // One id known to the store is enough for success. The unknown one is only logged as a
    // warning, and its price stays empty.
    InitializeReady({small, Product("not_in_store")});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "product details missing for not_in_store"));
    EXPECT_EQ(h.bridge->GetLocalizedPrice("not_in_store"), "");
    EXPECT_EQ(h.bridge->GetLocalizedPrice("coins_small"), "$0.99");
}

TEST_F(BridgeTest, NoDetailsAtAllFailsInitialisation) {
    // With no known id at all the same query counts as failed, even though the store itself
    // reported no error.
    h.Initialize({Product("unknown_a"), Product("unknown_b")});
    h.Settle();
    EXPECT_FALSE(h.answers.initializeSuccess);
    EXPECT_EQ(h.answers.initializeMessage,
              "Google Play returned no product details. Check SKU, track, tester account, and install source.");
    EXPECT_FALSE(h.bridge->IsReady());
}

TEST_F(BridgeTest, SetupAndQueryFailuresCarryTheStoreMessageOrTheFallback) {
    h.store->faults().setupResponseCode = billingclient::BillingResponseCode::SERVICE_UNAVAILABLE;
    h.Initialize({small});
    h.Settle();
    EXPECT_FALSE(h.answers.initializeSuccess);
    EXPECT_EQ(h.answers.initializeMessage, "Sandbox store: the service is unavailable.");

    // Setup is made to work again so that the second failure can come only from the product query.
    // A failed initialisation does not block another attempt, and each attempt gets its own
    // answer.
    h.store->faults().setupResponseCode = billingclient::BillingResponseCode::OK;
    h.store->faults().productDetailsResponseCode = billingclient::BillingResponseCode::ERROR;
    h.Initialize({small});
    h.Settle();
    EXPECT_EQ(h.answers.initializeCalls, 2);
    EXPECT_FALSE(h.answers.initializeSuccess);
    EXPECT_EQ(h.answers.initializeMessage, "Sandbox store: the product query failed.");
}

TEST_F(BridgeTest, BuyReportsThePurchaseWithASignedSandboxToken) {
    InitializeReady({small});
    Buy(*small, SheetChoice::Buy, "ORDER-42");
    const PlatformPurchaseResult& result = h.answers.purchase;
    ASSERT_TRUE(result.Success) << result.ErrorMessage;
    ASSERT_TRUE(result.Purchase);
    EXPECT_EQ(result.Purchase->ProductId, "coins_small");
    EXPECT_EQ(result.Purchase->PurchaseState, "PURCHASED");
    EXPECT_EQ(result.Purchase->ObfuscatedAccountId, "ORDER-42");
    EXPECT_FALSE(result.Purchase->OrderId.empty());
    // The token is checked with the key the harness gave the store. Its signed claims must agree
    // with the plain fields of the record, so the two cannot drift apart.
    auto verified = kelvado::devtokens::VerifySandboxPurchaseToken(result.Purchase->PurchaseToken, commerce_test::kStoreKey);
    ASSERT_TRUE(verified.Ok());
    EXPECT_EQ(verified.claims.productId, "coins_small");
    EXPECT_EQ(verified.claims.orderId, result.Purchase->OrderId);
    EXPECT_EQ(verified.claims.obfuscatedAccountId, "ORDER-42");
    // The account id is logged by its length only.
    EXPECT_TRUE(log.Contains("obfuscatedAccountIdLength=8"));
    // ORDER-42 has 8 characters, which matches the logged length, while the id itself must not
    // appear anywhere in the log.
    EXPECT_FALSE(log.Contains("ORDER-42"));
}

TEST_F(BridgeTest, CancelOnTheSheetIsACancellationByTheUser) {
    InitializeReady({small});
    Buy(*small, SheetChoice::Cancel);
    EXPECT_FALSE(h.answers.purchase.Success);
    // Success is false for a cancellation as well, so callers need this flag to tell it from a
    // real failure.
    EXPECT_TRUE(h.answers.purchase.UserCancelled);
    EXPECT_EQ(h.answers.purchase.ErrorMessage, "Google Play purchase was cancelled by the user.");
}

TEST_F(BridgeTest, PayLaterIsDeliveredAsASuccessInThePendingState) {
    InitializeReady({small});
    Buy(*small, SheetChoice::PayLater);
    // Success means only that a purchase was reported, not that it was paid. Callers have to look
    // at PurchaseState before granting anything; a pending purchase has no order id yet.
    ASSERT_TRUE(h.answers.purchase.Success);
    EXPECT_EQ(h.answers.purchase.Purchase->PurchaseState, "PENDING");
    EXPECT_EQ(h.answers.purchase.Purchase->OrderId, "");
    auto verified = kelvado::devtokens::VerifySandboxPurchaseToken(h.answers.purchase.Purchase->PurchaseToken,
                                                                   commerce_test::kStoreKey);
    ASSERT_TRUE(verified.Ok());
    EXPECT_EQ(verified.claims.purchaseState, kelvado::devtokens::PurchaseState::Pending);
}

TEST_F(BridgeTest, LaunchAnswersMapOntoCancelledOrPlainFailures) {
    InitializeReady({small, noAds});
    // no_ads is not consumable, so it stays owned after this purchase and the next attempt can be
    // refused.
    Buy(*noAds, SheetChoice::Buy);
    ASSERT_TRUE(h.answers.purchase.Success);

    // Already owned: a plain failure with the store's message.
    h.Purchase(noAds.get());
    // The refusal arrives inside the Purchase call, without settling, and no sheet opens for it.
    EXPECT_EQ(h.answers.purchaseCalls, 2);
    EXPECT_FALSE(h.answers.purchase.Success);
    EXPECT_FALSE(h.answers.purchase.UserCancelled);
    EXPECT_EQ(h.answers.purchase.ErrorMessage, "Item is already owned.");
    EXPECT_FALSE(h.store->IsSheetOpen());

    // Only code 1 counts as cancelled by the user.
    h.store->faults().launchResponseCode = billingclient::BillingResponseCode::USER_CANCELED;
    h.Purchase(small.get());
    EXPECT_TRUE(h.answers.purchase.UserCancelled);
    EXPECT_EQ(h.answers.purchase.ErrorMessage, "Sandbox store: scripted answer.");
}

TEST_F(BridgeTest, PurchaseWithoutAProductFailsAtOnce) {
    h.Purchase(nullptr);
    EXPECT_EQ(h.answers.purchaseCalls, 1);
    EXPECT_EQ(h.answers.purchase.ErrorMessage, "Google Play Billing product is not configured.");
    // A definition with an empty product id is treated just like a null one.
    h.Purchase(Product("").get());
    EXPECT_EQ(h.answers.purchaseCalls, 2);
    EXPECT_EQ(h.answers.purchase.ErrorMessage, "Google Play Billing product is not configured.");
}

TEST_F(BridgeTest, PurchaseWhileNotReadyConnectsQueriesAndLaunches) {
    // Nothing was initialised before, so this one call has to connect, query the product and
    // launch in turn, all while the purchase waits.
    h.Purchase(small.get());
    EXPECT_TRUE(log.Contains("purchase requires an on-demand billing reconnect/query. productId=coins_small isReady=False "
                             "billingClientNull=True"));
    h.Settle();
    EXPECT_TRUE(log.Contains("on-demand product query succeeded, continuing purchase launch. productId=coins_small"));
    ASSERT_TRUE(h.store->IsSheetOpen());
    EXPECT_TRUE(h.bridge->IsReady());
    h.store->Choose(SheetChoice::Buy);
    h.Settle();
    EXPECT_TRUE(h.answers.purchase.Success);
    EXPECT_EQ(h.answers.initializeCalls, 0);  // no initialisation was pending, none is answered
}

TEST_F(BridgeTest, PurchaseWhileNotReadyOfAProductTheStoreLacksFails) {
    h.Purchase(Product("not_in_store").get());
    h.Settle();
    EXPECT_EQ(h.answers.purchaseCalls, 1);
    // The on-demand failure uses the same text as a failed initialisation and adds the product id,
    // since here a single product is known to be at fault.
    EXPECT_EQ(h.answers.purchase.ErrorMessage,
              "Google Play returned no product details. Check SKU, track, tester account, and install source. "
              "productId=not_in_store");
}

TEST_F(BridgeTest, OnDemandQueryForOneProductLeavesOnlyItsPrice) {
    InitializeReady({small});
    // The bridge is ready, but medium was not in its catalog, so its details have to be fetched
    // before the launch.
    h.Purchase(medium.get());
    EXPECT_TRUE(log.Contains("product details are missing before launch, querying current SKU on demand. "
                             "requestedProductId=coins_medium loadedProductIds=[coins_small]"));
    h.Settle();
    EXPECT_TRUE(h.store->IsSheetOpen());
    EXPECT_EQ(h.bridge->GetLocalizedPrice("coins_medium"), "$4.99");
    // The on-demand result replaces the loaded details instead of joining them, so the price of
    // small, known before, is now empty.
    EXPECT_EQ(h.bridge->GetLocalizedPrice("coins_small"), "");
}

TEST_F(BridgeTest, AnUpdateWithNoPurchaseWaitingChangesNothing) {
    InitializeReady({small});
    Buy(*small, SheetChoice::PayLater);
    // The pending answer has already used up the waiting purchase callback. Settling the payment
    // later makes the store send an update that nobody waits for, which is logged but must not
    // raise this count.
    int calls = h.answers.purchaseCalls;
    EXPECT_EQ(h.store->SettlePendingPurchases(), 1);
    h.Settle();
    EXPECT_TRUE(log.Contains("purchases updated. responseCode=0 debugMessage=<empty> purchaseCount=1"));
    EXPECT_EQ(h.answers.purchaseCalls, calls);
    EXPECT_TRUE(h.bridge->IsReady());
}

TEST_F(BridgeTest, AnUpdateWithSeveralPurchasesReportsTheFirst) {
    InitializeReady({small});
    h.Purchase(small.get(), "ORDER-7");
    // Launches the purchase first, so that one is waiting and its account id is known when the
    // update arrives.
    h.Settle();
    auto first = std::make_shared<billingclient::Purchase>();
    first->products = {"coins_medium"};
    first->purchaseToken = "token-a";
    first->orderId = "GPA.1";
    first->purchaseState = billingclient::Purchase::PURCHASED;
    // Copies the first record and changes only the product, so the product id alone shows which
    // record was reported.
    auto second = std::make_shared<billingclient::Purchase>(*first);
    second->products = {"coins_small"};
    auto list = std::make_shared<const billingclient::ObjectList<billingclient::Purchase>>(
        billingclient::ObjectList<billingclient::Purchase>{first, second});
    // Calls the listener directly instead of going through the store's thread, so the answer is
    // there as soon as it returns.
    h.bridge->OnPurchasesUpdated(0, "", list);
    ASSERT_TRUE(h.answers.purchase.Success);
    EXPECT_EQ(h.answers.purchase.Purchase->ProductId, "coins_medium");
    // No account id on the record: it takes the one the purchase was launched with.
    EXPECT_EQ(h.answers.purchase.Purchase->ObfuscatedAccountId, "ORDER-7");
    // The sheet from the launch is still open. Its cancellation comes after the purchase was
    // answered, so it must not produce a second answer.
    h.store->Choose(SheetChoice::Cancel);
    h.Settle();
    EXPECT_EQ(h.answers.purchaseCalls, 1);
}

TEST_F(BridgeTest, UpdatesWithoutRecordsOrWithOtherCodesFail) {
    InitializeReady({small});
    // Code 0 without records is still a failure. For another code the store's message is used when
    // there is one, and the fixed text only when it is empty.
    struct Case {
        int code;
        std::string message;
        std::string expected;
    } cases[] = {
        {0, "", "Google Play returned no purchase records."},
        {6, "", "Google Play purchase failed."},
        {6, "Payment declined.", "Payment declined."},
    };
    for (const Case& c : cases) {
        h.Purchase(small.get());
        h.Settle();
        h.bridge->OnPurchasesUpdated(c.code, c.message, nullptr);
        EXPECT_FALSE(h.answers.purchase.Success);
        EXPECT_FALSE(h.answers.purchase.UserCancelled);
        EXPECT_EQ(h.answers.purchase.ErrorMessage, c.expected);
        // Closes the sheet left open by this round before the next purchase is launched. The
        // purchase was already answered, so the cancellation has no callback left to reach.
        h.store->Choose(SheetChoice::Cancel);
        h.Settle();
    }
}

TEST_F(BridgeTest, RestoreBeforeReadyAnswersEmptyWithoutQuerying) {
    // The query is set to succeed, so the empty answer comes from the bridge not being ready and
    // not from a store error.
    h.store->faults().purchasesResponseCode = billingclient::BillingResponseCode::OK;
    h.Restore();
    EXPECT_EQ(h.answers.restoreCalls, 1);
    EXPECT_TRUE(h.answers.restored.empty());
}

TEST_F(BridgeTest, RestoreListsEveryOwnedPurchaseInStoreOrder) {
    InitializeReady({small, medium});
    Buy(*small, SheetChoice::Buy, "ORDER-1");
    // Leaves a pending purchase beside the completed one. Both must be listed, so whoever restores
    // has to check the state of each record.
    Buy(*medium, SheetChoice::PayLater, "ORDER-2");
    h.Restore();
    h.Settle();
    ASSERT_EQ(h.answers.restored.size(), 2u);
    EXPECT_EQ(h.answers.restored[0].ProductId, "coins_small");
    EXPECT_EQ(h.answers.restored[1].PurchaseState, "PENDING");
    EXPECT_EQ(h.answers.restored[1].ObfuscatedAccountId, "ORDER-2");

    // A failed query is answered with an empty list, the same as owning nothing. The two purchases
    // above still exist, yet the caller cannot see that from the answer.
    h.store->faults().purchasesResponseCode = billingclient::BillingResponseCode::ERROR;
    h.Restore();
    h.Settle();
    EXPECT_EQ(h.answers.restoreCalls, 2);
    EXPECT_TRUE(h.answers.restored.empty());
}

TEST_F(BridgeTest, ASetupThatNeverAnswersCompletesAsFailedAfterTheBound) {
    h.store->faults().setupNeverAnswers = true;
    h.Initialize({small});
    h.Settle();
    // Settling alone brings no answer, which shows that the failure below comes from the time
    // limit.
    EXPECT_EQ(h.answers.initializeCalls, 0);
    // The limit is counted on the app's real-time clock, and the extra 0.1 s carries the stepping
    // just past it.
    h.shell.StepUntil(h.shell.app.time().realtimeSinceStartup() + GooglePlayBillingBridge::InitializeTimeoutSeconds + 0.1);
    EXPECT_EQ(h.answers.initializeCalls, 1);
    EXPECT_FALSE(h.answers.initializeSuccess);
    EXPECT_EQ(h.answers.initializeMessage, "Google Play Billing setup did not answer.");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "billing setup did not answer within 15 s"));
    EXPECT_FALSE(h.bridge->IsReady());
}

TEST_F(BridgeTest, ADisconnectionDuringSetupCompletesInitialisationAsFailed) {
    // Setup is held open so that the connection drops while the initialise callback is still
    // waiting; that callback then has to be answered.
    h.store->faults().setupNeverAnswers = true;
    h.Initialize({small});
    h.Settle();
    h.store->Disconnect();
    h.Settle();
    EXPECT_EQ(h.answers.initializeCalls, 1);
    EXPECT_FALSE(h.answers.initializeSuccess);
    EXPECT_EQ(h.answers.initializeMessage, "Google Play Billing service disconnected.");
}

TEST_F(BridgeTest, ADisconnectionAfterSetupClearsReadyAndThePurchaseReconnects) {
    InitializeReady({small});
    h.store->Disconnect();
    h.Settle();
    EXPECT_FALSE(h.bridge->IsReady());
    // Initialisation was answered before the connection dropped, so the loss only clears the ready
    // state and does not answer it again.
    EXPECT_EQ(h.answers.initializeCalls, 1);
    // Purchase alone is enough to recover: it reconnects and queries again without another
    // Initialize.
    h.Purchase(small.get());
    h.Settle();
    EXPECT_TRUE(log.Contains("connecting billing client for on-demand product query. productId=coins_small "
                             "activityPackage=com.kelvado.puzzle"));
    EXPECT_TRUE(h.store->IsSheetOpen());
}

TEST_F(BridgeTest, WithoutAnActivityEverythingFailsAsAValue) {
    // With the activity host gone both calls must answer at once, through their callbacks and
    // without an exception, since no frame is run.
    h.shell.app.RemoveService<billingclient::IActivityHost>();
    h.Initialize({small});
    EXPECT_FALSE(h.answers.initializeSuccess);
    EXPECT_EQ(h.answers.initializeMessage, "Google Play Billing current activity is unavailable.");
    h.Purchase(small.get());
    EXPECT_EQ(h.answers.purchase.ErrorMessage, "Google Play Billing current activity is unavailable.");
}

TEST_F(BridgeTest, CallbacksQueuedForADestroyedBridgeAreDropped) {
    h.Initialize({small});
    // Waits for the store's thread but runs no frame, so the setup answer is queued and not yet
    // delivered. The bridge must be destroyed in exactly this gap.
    h.store->WaitIdle();
    h.bridge.reset();
    // Now the queue is drained with the bridge gone. The queued callback must notice this and
    // neither use the bridge nor answer the caller.
    h.Settle();
    EXPECT_EQ(h.answers.initializeCalls, 0);
}

}  // namespace
