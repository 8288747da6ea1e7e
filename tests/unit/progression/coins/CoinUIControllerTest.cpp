/*
 * Checks the on-screen coin counter together with the coin manager behind it. Starting a coin
 * animation makes the counter spawn flying coins and a floating "+N" text, and each landing coin
 * credits one to the wallet, which in turn updates the label. The tests follow a full flight by
 * the clock, then cut one short by stopping it and one by destroying the counter. In each case the
 * wallet must end with the full amount.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/coins/CoinUIController.h"
#include "src/shell/audio/AudioManager.h"
#include "tests/unit/progression/lives/ProgressionTestApp.h"

namespace KelvadoPuzzle {
namespace {

using testing::ProgressionTestApp;

class CoinUIControllerTest : public ::testing::Test {
protected:
    ProgressionTestApp t;
    CoinUIController* counter = nullptr;
    engine::Text* coinText = nullptr;

    void SetUp() override {
        engine::GameObject::Create("Audio").AddComponent<AudioManager>();
        // Set before the counter is built, so the first label shows a known balance and not the
        // default.
        CoinManager::SetGoldCoin(100);
        engine::App::BuildScope build(t.app);
        auto& root = engine::GameObject::Create("CoinCounter");
        counter = &root.AddComponent<CoinUIController>();
        coinText = &engine::GameObject::CreateWith<engine::RectTransform>("CoinText", &root.transform())
                        .AddComponent<engine::Text>();
        counter->coinText = coinText;
        auto& target = engine::GameObject::Create("Target", &root.transform());
        // Away from the origin, so that the coins have a distance to fly.
        target.transform().SetPosition({3, 5, 0});
        counter->coinFlyTarget = &target.transform();
        counter->centerSpawnPoint = &engine::GameObject::Create("Center", &root.transform()).transform();
        // Builds the floating text in code. The Text component is required, since the tests read
        // the amount from it.
        counter->floatingTextTemplate = engine::Template{"FloatingText", [](engine::Transform* parent) -> engine::GameObject& {
            auto& go = engine::GameObject::CreateWith<engine::RectTransform>("FloatingText", parent);
            go.AddComponent<engine::Text>();
            return go;
        }};
    }

    // Animates the whole pending total, so calling it again with coins still pending would include
    // those as well.
    void StartFlyIn(int pending) {
        CoinManager::AddPendingCoins(pending);
        CoinManager::AddCoinsAnim(CoinManager::PendingCoinAddition(), true);
    }
};

TEST_F(CoinUIControllerTest, ShowsTheBalanceAndFollowsItsChanges) {
    EXPECT_EQ(coinText->text(), "100");
    CoinManager::AddCoins(5);
    EXPECT_EQ(coinText->text(), "105");
}

TEST_F(CoinUIControllerTest, TwentyPendingCoinsFlyInOneAfterAnotherAndAllReachTheWallet) {
    StartFlyIn(20);
    EXPECT_EQ(counter->spawnedCoinCount(), 20);
    ASSERT_TRUE(counter->HasFloatingText());
    EXPECT_EQ(counter->FloatingText()->GetComponent<engine::Text>()->text(), "+20");

    // The first coin lands after max(0.5, 0.6) + 0.3 = 0.9 s; the
    // last was inserted 19 x 0.06 = 1.14 s later, so it lands at 2.04 s.
    t.Advance(0.85);
    EXPECT_EQ(CoinManager::GoldCoin(), 100);
    t.Advance(0.1);
    // A lower bound, because the second coin follows 0.06 s after the first, at 0.96 s, right next
    // to this check at 0.95 s.
    EXPECT_GE(CoinManager::GoldCoin(), 101);
    t.Advance(1.05);  // 2.0 s
    // At 2.0 s the last coin is still in the air, so the animation must count as running. At 2.1 s
    // it has landed.
    EXPECT_LT(CoinManager::GoldCoin(), 120);
    EXPECT_TRUE(CoinManager::IsAnimating());
    t.Advance(0.1);
    EXPECT_EQ(CoinManager::GoldCoin(), 120);
    EXPECT_EQ(CoinManager::PendingCoinAddition(), 0);
    EXPECT_FALSE(CoinManager::IsAnimating());
    EXPECT_EQ(t.Audio().SoundCount("coinTouch"), 20);
    EXPECT_EQ(coinText->text(), "120");
    // The floating text may outlast the coins, so its removal is checked later, at 2.7 s.
    t.Advance(0.6);
    EXPECT_FALSE(counter->HasFloatingText());
    EXPECT_EQ(counter->spawnedCoinCount(), 0);
}

TEST_F(CoinUIControllerTest, StoppingMidFlightCreditsTheRestAndRemovesEveryCoinAndTheText) {
    StartFlyIn(20);
    // By the timing above, coins land at 0.9 s and 0.96 s and the next at 1.02 s, so the flight is
    // cut with some coins credited and most still flying.
    t.Advance(1.0);
    const int arrived = CoinManager::GoldCoin() - 100;
    ASSERT_GT(arrived, 0);
    ASSERT_LT(arrived, 20);
    counter->StopCoinAnimation();
    EXPECT_EQ(CoinManager::GoldCoin(), 120);
    EXPECT_EQ(CoinManager::PendingCoinAddition(), 0);
    EXPECT_FALSE(CoinManager::IsAnimating());
    // The credit is checked right after the stop, but the removal of the objects after one more
    // frame.
    t.Step();
    EXPECT_EQ(counter->spawnedCoinCount(), 0);
    EXPECT_FALSE(counter->HasFloatingText());
    t.Advance(2.0);
    EXPECT_EQ(CoinManager::GoldCoin(), 120);  // nothing arrives twice
}

// At 0.3 s no coin can have landed yet, so all five are credited by the teardown. Otherwise,
// closing a page in mid-flight would cost the player coins.
TEST_F(CoinUIControllerTest, ADestroyedCounterStillCreditsItsCoins) {
    StartFlyIn(5);
    t.Advance(0.3);
    engine::Destroy(counter->gameObject());
    t.Step();
    EXPECT_EQ(CoinManager::GoldCoin(), 105);
    EXPECT_FALSE(CoinManager::IsAnimating());
}

}  // namespace
}  // namespace KelvadoPuzzle
