// The product catalog: sanitising (dropped keyless entries, filled defaults, the stable sort),
// enabled-only lookups with first-match rules, the asset's failure modes, and the shipped
// catalog's coin packs.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "src/commerce/KelvadoRewardCatalog.h"
#include "src/commerce/RechargeProductCatalog.h"

namespace {

using namespace Kelvado::OnlineSdk;

// Of the six entries, the null one and the one whose key is only blanks are dropped, which leaves
// four. The spellings "PRODUCTS" and "key" show that property names are matched ignoring case, and
// the unknown property must not make the parse fail.
TEST(RechargeProductCatalog, SanitisesDropsAndSortsStably) {
    auto catalog = RechargeProductCatalog::FromText(R"({"PRODUCTS":[
        {"key":"b","SortOrder":2,"SlotId":4,"FallbackPriceSlot":0,"Enabled":true},
        null,
        {"Key":"  ","Enabled":true},
        {"Key":"a2","SortOrder":1,"SlotId":3,"FallbackPriceSlot":2,"ProductId":null,"RewardKey":null},
        {"Key":"A1","SortOrder":1,"RechargeType":"noads","ProductKind":1,"Unknown":5},
        {"Key":"b","SortOrder":2,"ProductId":"second-b"}
    ]})");
    const RechargeProductList& all = catalog.Definitions();
    ASSERT_EQ(all.size(), 4u);
    // SortOrder first, then the key ignoring case; equal pairs keep file order.
    EXPECT_EQ(all[0]->Key, "A1");
    // Both entries have SortOrder 1, so the key decides: "A1" goes before "a2" although it comes
    // later in the text.
    EXPECT_EQ(all[1]->Key, "a2");
    EXPECT_EQ(all[2]->Key, "b");
    // The two "b" entries tie on SortOrder 2 and on the key, so the one written first stays first.
    // A sort that is not stable could swap them.
    EXPECT_EQ(all[3]->ProductId, "second-b");
    // Enum values are accepted as a name in any case ("noads") or as a number (ProductKind 1).
    EXPECT_EQ(all[0]->RechargeType, RechargeType::NoAds);
    EXPECT_EQ(all[0]->ProductKind, RechargeProductKind::NonConsumable);
    EXPECT_FALSE(all[0]->Enabled);  // a missing Enabled is false
    // An explicit null for a string reads as an empty string, so callers need not tell null from
    // absent.
    EXPECT_EQ(all[1]->ProductId, "");
    EXPECT_EQ(all[1]->RewardKey, "");
    // A price slot that is set is kept even when it differs from the slot, here 2 against SlotId
    // 3.
    EXPECT_EQ(all[1]->FallbackPriceSlot, 2);
    EXPECT_EQ(all[2]->FallbackPriceSlot, 4);  // 0 reads back as the slot
}

TEST(RechargeProductCatalog, LookupsSeeEnabledEntriesAndTakeTheFirstMatch) {
    auto catalog = RechargeProductCatalog::FromText(R"({"products":[
        {"Key":"z","RechargeType":0,"SlotId":1,"ProductId":"p1","Enabled":true,"SortOrder":5},
        {"Key":"y","RechargeType":"Normal","SlotId":1,"ProductId":"p1","Enabled":true,"SortOrder":5},
        {"Key":"off","RechargeType":"Normal","SlotId":2,"ProductId":"p2"},
        {"Key":"noid","SlotId":3,"Enabled":true,"SortOrder":9}
    ]})");
    ASSERT_NE(catalog.GetProduct(RechargeType::Normal, 1), nullptr);
    // "z" comes first in the text, but the first match is taken in sorted order: with equal
    // SortOrder 5 the key "y" precedes "z". The lookup by product id below follows the same rule.
    EXPECT_EQ(catalog.GetProduct(RechargeType::Normal, 1)->Key, "y");
    EXPECT_EQ(catalog.GetProduct(RechargeType::Normal, 2), nullptr);  // disabled
    EXPECT_EQ(catalog.GetProduct(RechargeType::NoAds, 1), nullptr);
    EXPECT_EQ(catalog.GetProductByProductId("p1")->Key, "y");
    EXPECT_EQ(catalog.GetProductByProductId("P1"), nullptr);  // ordinal
    EXPECT_EQ(catalog.GetProductByProductId("p2"), nullptr);
    // The cast makes the argument a null C string, which must be answered with no product.
    EXPECT_EQ(catalog.GetProductByProductId(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(catalog.GetProductByProductId("")->Key, "noid");

    RechargeProductList all = catalog.AllProducts();
    // The disabled "off" is left out, which leaves "y", "z" and "noid".
    EXPECT_EQ(all.size(), 3u);
    // The caller gets a list of its own: emptying it must not change what the next AllProducts
    // call returns.
    all.clear();
    EXPECT_EQ(catalog.AllProducts().size(), 3u);
}

// The flag says whether the text must also log an error. An absent or null product list is simply
// empty, while a wrong type, an unknown enum name or broken JSON is a failure. One bad entry costs
// the whole catalog, since no partial list is kept.
TEST(RechargeProductCatalog, BadOrMissingAssetsGiveAnEmptyCatalog) {
    struct Case {
        const char* text;
        bool error;
    } cases[] = {
        {R"({})", false},
        {R"({"products":null})", false},
        {"null", false},
        {R"({"products":[{"Key":"a","SlotId":"three"}]})", true},
        {R"({"products":[{"Key":"a","RechargeType":"Gold"}]})", true},
        {"{not json", true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps an error logged by an earlier case from satisfying a
        // later one.
        engine::LogCapture log;
        auto catalog = RechargeProductCatalog::FromText(c.text);
        EXPECT_TRUE(catalog.Definitions().empty()) << c.text;
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "RechargeProductCatalog parse failed: "), c.error) << c.text;
    }
    // A missing asset is only a warning, unlike a parse failure, and also leaves the catalog
    // empty.
    engine::LogCapture log;
    engine::Resources nowhere("/nonexistent-kelvado-resources");
    RechargeProductCatalog missing(&nowhere);
    EXPECT_TRUE(missing.AllProducts().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "RechargeProductCatalog: config asset not found at Resources/Config/RechargeProductCatalog"));
}

TEST(RechargeProductCatalog, ShippedCatalogSellsEightCoinPacks) {
    engine::Resources resources(std::string(KELVADO_SOURCE_DIR) + "/assets/Resources");
    // The capture has to exist before the catalog is built, or messages logged while loading would
    // be missed.
    engine::LogCapture log;
    RechargeProductCatalog catalog(&resources);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
    // The sets expose duplicates: eight slots that yield fewer than eight distinct keys or product
    // ids would mean that two packs share one.
    std::set<std::string> rewardKeys, productIds;
    for (int slot = 1; slot <= 8; ++slot) {
        RechargeProductPtr pack = catalog.GetProduct(RechargeType::Normal, slot);
        ASSERT_NE(pack, nullptr) << "slot " << slot;
        // This ties the asset to the reward table in code. A RewardKey that the table does not
        // know would give no coins for a purchase.
        EXPECT_GT(KelvadoRewardCatalog::PurchaseCoinReward(pack->RewardKey), 0) << pack->Key;
        EXPECT_FALSE(pack->ProductId.empty());
        rewardKeys.insert(pack->RewardKey);
        productIds.insert(pack->ProductId);
    }
    EXPECT_EQ(rewardKeys.size(), 8u);
    EXPECT_EQ(productIds.size(), 8u);
    EXPECT_EQ(catalog.GetProduct(RechargeType::Normal, 1)->RewardKey, "coin_pack_100");
    EXPECT_EQ(catalog.GetProduct(RechargeType::Normal, 8)->RewardKey, "coin_pack_17000");
}

}  // namespace
