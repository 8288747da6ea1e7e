// Reading server reward objects (every accepted shape and the edge cases of the grammar), the
// reward catalogs' ids, names and aliases, merging a product's base reward with the server's,
// and handing records to the game's adapter.

#include <gtest/gtest.h>

#include <map>

#include "engine/json/Value.h"
#include "src/commerce/KelvadoPurchaseRewardResolver.h"
#include "src/commerce/KelvadoRewardCatalog.h"
#include "src/commerce/RewardService.h"

namespace {

using namespace Kelvado::OnlineSdk;

// Reads a reward text into an ordered map that can be compared with the expected one. A record
// that is absent and one without entries both come back as an empty map, so the cases below do not
// tell those two apart. A text that fails to parse fails the test here and is then treated as a
// null token.
std::map<int, int> Read(const char* text) {
    auto parsed = engine::json::ParseValue(text);
    EXPECT_TRUE(parsed) << text;
    const engine::json::Value* token = parsed && *parsed ? &**parsed : nullptr;
    std::optional<RewardGrantData> data = RewardService::BuildRewardData(token);
    if (!data) return {};
    std::map<int, int> out;
    for (const auto& [id, amount] : data->ItemCounts) out[id] = amount;
    return out;
}

// All texts must give 500 coins and 2 undo boosters. They vary the container name, the spelling of
// keys and the type of amounts ("500", 2.0), and use short server ids next to the game's own: 1
// stands for 1001 and 4 for 2003.
TEST(RewardService, EveryAcceptedShapeReadsTheSameReward) {
    const std::map<int, int> expected{{1001, 500}, {2003, 2}};
    for (const char* text : {
             R"({"rewards":{"coin":500,"undo":2}})",
             R"({"item_map":{"GOLD":"500","booster_undo":2.0}})",
             R"({"itemMap":{"1001":500,"2003":2}})",
             R"({"1":500,"4":2})",
             R"({"items":[{"item_id":1,"item_count":500},{"itemType":"2003","count":2}]})",
             R"({"items":{"gold":500,"booster_undo":2}})",
         })
        EXPECT_EQ(Read(text), expected) << text;
}

// Amounts for aliases of one item add up: "coin" 500 and "gold" "12" give 512, and four spellings
// of the add-box booster give 4. Fractions are cut (2.7 becomes 2), and zero, negative, malformed
// or too large amounts are dropped; 4294967296 does not fit a 32-bit int and must not wrap. A
// "rewards" value that is empty or not an object falls through to the keys beside it, so 10 coins
// next to an empty "rewards" still count.
TEST(RewardService, GrammarEdgeCases) {
    struct Case {
        const char* text;
        std::map<int, int> expected;
    } cases[] = {
        {R"({"rewards":{"coin":0}})", {}},
        {R"({"rewards":{}, "coin":10})", {{1001, 10}}},
        {R"({"rewards":5,"gold":7})", {{1001, 7}}},
        {R"({"no_ads":true})", {{3001, 1}}},
        {R"({"no_ads":1})", {{3001, 2}}},
        {R"({"noAds":"TRUE"})", {{3001, 1}}},
        {R"({"no_ads":false,"noAds":true})", {}},
        {R"({"items":[{"id":3001,"amount":"1"}]})", {{3001, 1}}},
        {R"({"items":[{"id":6,"amount":1}]})", {}},
        {R"({"items":[5,"x",{"id":2,"value":3}]})", {{2001, 3}}},
        {R"({"coin":2.7,"undo":-3})", {{1001, 2}}},
        {R"({"rewards":[{"item_id":1,"item_count":5}]})", {}},
        {R"({"coin":500,"gold":"12"})", {{1001, 512}}},
        {R"({"add_box":1,"addbox":1,"5":1,"booster_addbox":1})", {{2004, 4}}},
        {R"({"coin":"5x","recolor":"3","unknown":4,"":1})", {{2002, 3}}},
        {R"({"coin":4294967296})", {}},
        {R"([{"coin":1}])", {}},
        {R"("coin")", {}},
        {"null", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.expected) << c.text;
    EXPECT_FALSE(RewardService::BuildRewardData(nullptr));
}

TEST(RewardCatalogs, IdsNamesAliasesAndBaseRewards) {
    EXPECT_EQ(KelvadoRewardCatalog::GetRewardDisplayName(1001), "Coins");
    EXPECT_EQ(KelvadoRewardCatalog::GetRewardDisplayName(2004), "Add Box Booster");
    EXPECT_EQ(KelvadoRewardCatalog::GetRewardDisplayName(3001), "No Ads");
    EXPECT_EQ(KelvadoRewardCatalog::GetRewardDisplayName(42), "Item 42");
    EXPECT_TRUE(KelvadoRewardCatalog::IsKnownItemId(2002));
    // The game's catalog knows only full ids, so 1 is unknown here although the server catalog
    // accepts it as a short id for coins.
    EXPECT_FALSE(KelvadoRewardCatalog::IsKnownItemId(1));
    int id = 0;
    // The server catalog translates short ids (3 becomes 2002) and passes full game ids through
    // unchanged, as 3001 shows below. An id in neither group, such as 6, is refused.
    EXPECT_TRUE(KelvadoServerRewardCatalog::TryResolveRewardId(3, id));
    EXPECT_EQ(id, 2002);
    EXPECT_TRUE(KelvadoServerRewardCatalog::TryResolveRewardId(3001, id));
    EXPECT_EQ(id, 3001);
    EXPECT_FALSE(KelvadoServerRewardCatalog::TryResolveRewardId(6, id));
    EXPECT_TRUE(KelvadoServerRewardCatalog::TryResolveRewardKey("NoAds", id));
    EXPECT_EQ(id, 3001);
    EXPECT_FALSE(KelvadoServerRewardCatalog::TryResolveRewardKey("", id));

    // Purchase keys are matched ignoring case. The coin amount comes from the table, and a key
    // that is not in it, such as "coin_pack_99", gives no reward at all.
    auto base = KelvadoRewardCatalog::BuildPurchaseBaseReward("COIN_PACK_17000");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->ItemCounts.at(1001), 17000);
    EXPECT_FALSE(KelvadoRewardCatalog::BuildPurchaseBaseReward(""));
    EXPECT_FALSE(KelvadoRewardCatalog::BuildPurchaseBaseReward("coin_pack_99"));
}

// Counts the calls and keeps the last record, so a test can see whether the service passed
// something on and what. The answer can be switched to false to play a game that refuses the
// reward.
struct RecordingAdapter : IGameRewardAdapter {
    int calls = 0;
    RewardGrantData last;
    bool answer = true;
    bool ApplyReward(const RewardGrantData& data) override {
        ++calls;
        last = data;
        return answer;
    }
};

TEST(PurchaseRewardResolver, AddsTheServerRewardToTheBaseReward) {
    auto adapter = std::make_shared<RecordingAdapter>();
    KelvadoPurchaseRewardResolver resolver(std::make_shared<RewardService>(adapter));
    RechargeProductDefinition pack;
    pack.RewardKey = "coin_pack_530";
    auto server = engine::json::ParseValue(R"({"rewards":{"coin":50,"shuffle":1}})");
    // Amounts of the same item are added: 530 coins from the pack plus 50 from the server give
    // 580. The shuffle booster exists only on the server side and is carried over as it is.
    auto merged = resolver.BuildMergedReward(&pack, &**server);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->ItemCounts.at(1001), 580);
    EXPECT_EQ(merged->ItemCounts.at(2001), 1);

    RechargeProductDefinition noAds;  // no base reward: the server's alone
    auto flag = engine::json::ParseValue(R"({"rewards":{"no_ads":1}})");
    EXPECT_EQ(resolver.BuildMergedReward(&noAds, &**flag)->ItemCounts.at(3001), 1);
    // With neither a base reward nor a server token there is nothing to grant, and the result is
    // an absent record instead of an empty one.
    EXPECT_FALSE(resolver.BuildMergedReward(&noAds, nullptr));
    EXPECT_FALSE(KelvadoPurchaseRewardResolver::BuildBaseReward(nullptr));

    // Without a service the server token cannot be read, so the merge falls back to the 530 coins
    // of the base reward.
    KelvadoPurchaseRewardResolver withoutService(nullptr);
    EXPECT_EQ(withoutService.BuildMergedReward(&pack, &**server)->ItemCounts.at(1001), 530);
}

TEST(RewardService, HandsOnlyRecordsWithEntriesToTheAdapter) {
    auto adapter = std::make_shared<RecordingAdapter>();
    RewardService service(adapter);
    // An absent record and an empty one are both refused before the adapter is reached, which the
    // call count of 0 confirms.
    EXPECT_FALSE(service.ApplyReward(std::optional<RewardGrantData>{}));
    EXPECT_FALSE(service.ApplyReward(RewardGrantData{}));
    EXPECT_EQ(adapter->calls, 0);
    auto token = engine::json::ParseValue(R"({"undo":3})");
    EXPECT_TRUE(service.ApplyRewardToken(&**token));
    EXPECT_EQ(adapter->last.ItemCounts.at(2003), 3);
    // The service returns the adapter's own answer, so a refusal by the game reaches the caller as
    // false.
    adapter->answer = false;
    EXPECT_FALSE(service.ApplyRewardToken(&**token));
    EXPECT_FALSE(RewardService(nullptr).ApplyRewardToken(&**token));  // no adapter on the App either

    // Merging inputs that hold no entries gives an absent record, so callers can test the result
    // itself without looking inside.
    auto merged = RewardService::MergeRewards({std::nullopt, RewardGrantData{}});
    EXPECT_FALSE(merged);
    EXPECT_FALSE(RewardService::MergeRewards({}));
}

}  // namespace
