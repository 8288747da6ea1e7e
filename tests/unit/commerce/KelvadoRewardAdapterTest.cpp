// The game's reward adapter: without a game scene every item goes into the stored preferences
// (and is saved); with the game running, coins go through the wallet and boosters through the
// booster framework. The composition root registers the adapter for the online layer.

#include <gtest/gtest.h>

#include "src/boosters/BoosterController.h"
#include "src/commerce/RewardService.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/save/PrefManager.h"
#include "src/scenes/commerce/KelvadoRewardAdapter.h"
#include "tests/unit/shell/ShellTestSupport.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace {

using namespace Kelvado::OnlineSdk;
using KelvadoPuzzle::KelvadoRewardAdapter;
using KelvadoPuzzle::PrefManager;

RewardGrantData Grant(std::initializer_list<std::pair<int, int>> items) {
    RewardGrantData data;
    for (auto [id, amount] : items) data.AddItem(id, amount);
    return data;
}

TEST(KelvadoRewardAdapter, WithoutAGameSceneWritesTheStoredPreferences) {
    KelvadoPuzzle::testing::ShellApp shell;
    PrefManager::SetInt("GoldCoin", 40);
    PrefManager::SetInt("Booster_Undo", 1);
    KelvadoRewardAdapter adapter;
    EXPECT_TRUE(adapter.ApplyReward(Grant({{1001, 10}, {2003, 2}, {2004, 1}, {3001, 1}, {9999, 5}})));
    EXPECT_EQ(PrefManager::GetInt("GoldCoin"), 50);
    EXPECT_EQ(PrefManager::GetInt("Booster_Undo"), 3);
    EXPECT_EQ(PrefManager::GetInt("Booster_AddBox"), 1);
    EXPECT_TRUE(PrefManager::GetBool("Unlocked_AddBox"));
    EXPECT_FALSE(PrefManager::HasKey("Unlocked_Shuffle"));
    EXPECT_TRUE(PrefManager::GetBool("NoAdsPurchased"));

    // Nothing grantable: reported as not granted.
    EXPECT_FALSE(adapter.ApplyReward(Grant({{9999, 5}})));
    EXPECT_FALSE(adapter.ApplyReward(RewardGrantData{}));
    EXPECT_FALSE(KelvadoRewardAdapter::ApplyRewardItem(1001, 0));

    // Coins stored near the limit saturate instead of wrapping.
    PrefManager::SetInt("GoldCoin", 2147483000);
    EXPECT_TRUE(KelvadoRewardAdapter::ApplyRewardItem(1001, 17000));
    EXPECT_EQ(PrefManager::GetInt("GoldCoin"), 2147483647);
}

TEST(KelvadoRewardAdapter, WithTheGameRunningGrantsThroughTheWalletAndBoosters) {
    KelvadoPuzzle::testing::FlowGame game;
    ASSERT_TRUE(KelvadoPuzzle::GameManager::Instance);
    ASSERT_TRUE(KelvadoPuzzle::BoosterController::Instance);
    int coins = KelvadoPuzzle::CoinManager::GoldCoin();
    int updates = 0;
    auto counted = KelvadoPuzzle::CoinManager::UpdateCoin.Subscribe([&] { ++updates; });
    auto shuffle = KelvadoPuzzle::BoosterController::GetBoosterSettings(KelvadoPuzzle::BoosterType::Shuffle);
    ASSERT_TRUE(shuffle);
    int shuffles = shuffle->Save();

    // The online layer's service reaches the game through the adapter the scenes registered.
    RewardService service;
    auto token = engine::json::ParseValue(R"({"rewards":{"coin":25,"shuffle":2}})");
    EXPECT_TRUE(service.ApplyRewardToken(&**token));
    EXPECT_EQ(KelvadoPuzzle::CoinManager::GoldCoin(), coins + 25);
    EXPECT_GT(updates, 0);
    EXPECT_EQ(shuffle->Save(), shuffles + 2);
    EXPECT_TRUE(shuffle->IsUnlocked());
}

}  // namespace
