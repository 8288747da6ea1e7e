/*
 * Checks how rewards are read from JSON and from short text such as "coin=10,no_ads=1", and that
 * the built-in product table follows the catalog's rules. Both parsers refuse the whole input when
 * one entry is bad.
 */
#include "server/ProductCatalog.h"
#include "server/Reward.h"

#include "server/EmbeddedDefaults.h"

#include <gtest/gtest.h>

namespace kelvado::server {
namespace {

TEST(RewardTest, ParsesAliasesIntoCanonicalNames) {
    // Aliases of one item are added together: "gold" 500 and "1" 5 both mean coin and give 505.
    auto parsed = ParseReward(nlohmann::json::parse(R"({"rewards":{"gold":500,"booster_undo":2,"1":5,"2004":1}})"));
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->ToJson(), nlohmann::json::parse(R"({"rewards":{"coin":505,"undo":2,"add_box":1}})"));
    EXPECT_EQ(ParseRewardText("coin=10,no_ads=1")->ToJson(),
              nlohmann::json::parse(R"({"rewards":{"coin":10,"no_ads":1}})"));
    // An empty reward is an empty object, without a "rewards" member.
    EXPECT_EQ(Reward().ToJson(), nlohmann::json::object());
}

TEST(RewardTest, RejectsUnknownItemsAndNonPositiveAmounts) {
    // Amounts must be positive whole numbers, and an item may not stand beside a "rewards" member.
    for (const char* bad : {R"({"gems":5})", R"({"coin":0})", R"({"coin":-3})", R"({"coin":"5"})", R"({"coin":2.5})",
                            R"({"rewards":{"coin":5},"undo":1})", "[1]"}) {
        EXPECT_FALSE(ParseReward(nlohmann::json::parse(bad))) << bad;
    }
    for (const char* bad : {"", "coin", "coin=", "coin=x", "coin=5,", "gems=1"})
        EXPECT_FALSE(ParseRewardText(bad)) << bad;
}

TEST(ProductCatalogTest, DefaultTableIsValidAndNeverRepeatsACoinPackBase) {
    std::string text;
    // Takes the product table from the embedded defaults, so a bad edit there fails this test.
    for (const auto& file : DefaultDataFiles())
        if (file.relativePath == "products.json") text = std::string(file.content);
    auto parsed = ParseProductCatalog(text);
    ASSERT_TRUE(parsed.catalog) << parsed.error;
    ASSERT_NE(parsed.catalog->Find("coins_small"), nullptr);
    int coinPacks = 0;
    for (const auto& product : parsed.catalog->products) {
        if (!product.clientRewardKey.starts_with("coin_pack_")) continue;
        ++coinPacks;
        // The game grants the pack's coins itself; the server adds only extras.
        EXPECT_EQ(product.reward.items.count("coin"), 0u) << product.productId;
    }
    // The exact count keeps the loop from passing just because no product matched the prefix.
    EXPECT_EQ(coinPacks, 9);
    // A repeated product ID or an unknown reward item refuses the catalog.
    EXPECT_FALSE(ParseProductCatalog(R"({"products":[{"productId":"a"},{"productId":"a"}]})").catalog);
    EXPECT_FALSE(ParseProductCatalog(R"({"products":[{"productId":"a","reward":{"gems":1}}]})").catalog);
}

}  // namespace
}  // namespace kelvado::server
