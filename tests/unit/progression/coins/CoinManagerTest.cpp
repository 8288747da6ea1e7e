/*
 * Checks the coin balance, which is kept in the preferences, and the two ways of adding to it. The
 * direct way changes the balance at once and marks the save dirty. The animated way first gathers
 * pending coins, then moves them into the balance one at a time as they arrive, with a forced
 * finish for the rest, and leaves the save unmarked.
 */
#include <gtest/gtest.h>

#include <climits>

#include "src/progression/coins/CoinManager.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "tests/unit/progression/lives/ProgressionTestApp.h"

namespace KelvadoPuzzle {
namespace {

using testing::ProgressionTestApp;

TEST(CoinManager, AMissingBalanceReadsAsTheStartingCoinsUntilTheFirstWrite) {
    ProgressionTestApp t;
    SaveDefaults::Set({.coins = 250});
    EXPECT_EQ(CoinManager::GoldCoin(), 250);
    // Reading the default must not store it: 250 is what the getter reports, and the first write
    // stores 250 + 5 = 255.
    EXPECT_FALSE(PrefManager::HasKey(SaveKeys::GoldCoin));
    CoinManager::AddCoins(5);
    EXPECT_EQ(PrefManager::GetInt(SaveKeys::GoldCoin, -1), 255);
    EXPECT_EQ(t.dirtyReasons, std::vector<std::string>{"coins_changed"});
}

TEST(CoinManager, SpendingChecksNothingAndAdditionsSaturate) {
    ProgressionTestApp t;
    int updates = 0;
    CoinManager::UpdateCoin.Subscribe([&] { ++updates; });
    CoinManager::SetGoldCoin(30);
    EXPECT_TRUE(CoinManager::IsEnoughCoin(30));
    EXPECT_FALSE(CoinManager::IsEnoughCoin(31));
    // The balance may go negative, here 30 - 50 = -20, so callers have to ask IsEnoughCoin before
    // they spend.
    CoinManager::SubtractCoins(50);
    EXPECT_EQ(CoinManager::GoldCoin(), -20);
    CoinManager::SetGoldCoin(INT_MAX - 1);
    // A plain addition would overflow the int; the sum stops at INT_MAX instead.
    CoinManager::AddCoins(10);
    EXPECT_EQ(CoinManager::GoldCoin(), INT_MAX);
    // The two sets, the subtraction and the addition each notify, but just the last two mark the
    // save dirty; SetGoldCoin does not.
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(t.dirtyReasons.size(), 2u);
}

TEST(CoinManager, TheCoinByCoinPathCreditsPendingCoinsAndMarksNothing) {
    ProgressionTestApp t;
    CoinManager::SetGoldCoin(0);
    CoinManager::AddPendingCoins(10);
    CoinManager::AddPendingCoins(10);
    EXPECT_EQ(CoinManager::PendingCoinAddition(), 20);

    int started = -1, finished = 0;
    CoinManager::OnStartCoinAnimation.Subscribe([&](int n) { started = n; });
    CoinManager::OnCoinAnimationFinished.Subscribe([&] { ++finished; });
    CoinManager::AddCoinsAnim(CoinManager::PendingCoinAddition(), true);
    EXPECT_EQ(started, 20);
    EXPECT_TRUE(CoinManager::IsAnimating());
    // Each arrival moves one coin from pending to the balance, so the two still add up to 20. The
    // forced finish then credits the remaining 17.
    for (int i = 0; i < 3; ++i) CoinManager::OnCoinReach();
    EXPECT_EQ(CoinManager::GoldCoin(), 3);
    EXPECT_EQ(CoinManager::PendingCoinAddition(), 17);
    CoinManager::ForceFinishAnimation();
    EXPECT_EQ(CoinManager::GoldCoin(), 20);
    EXPECT_EQ(CoinManager::PendingCoinAddition(), 0);
    EXPECT_FALSE(CoinManager::IsAnimating());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(t.dirtyReasons.empty());

    // Without the animation flag the amount is credited during the call.
    CoinManager::AddCoinsAnim(7, false);
    EXPECT_EQ(CoinManager::GoldCoin(), 27);
}

}  // namespace
}  // namespace KelvadoPuzzle
