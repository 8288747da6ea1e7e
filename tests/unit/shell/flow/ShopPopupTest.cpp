// The shop dialog in the running game: the pages that run short of coins open it by class
// name over themselves, it shows the balance as it changes, and back (the key or its close
// button) returns to the page below, unless that page has nothing left to offer.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/progression/lives/NoMoreLivesPopup.h"
#include "src/shell/pages/ShopPopup.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle {
namespace {

using testing::FlowGame;

class ShopPopupTest : public ::testing::Test {
protected:
    FlowGame game;
    ShopPopup* shop = nullptr;
    NoMoreLivesPopup* lives = nullptr;

    void SetUp() override {
        shop = UIController::GetPage<ShopPopup>();
        lives = UIController::GetPage<NoMoreLivesPopup>();
        ASSERT_TRUE(shop && lives);
        // Short of the refill: the lives offer sends the player to the shop.
        LivesSystem::TakeLife(1);
        CoinManager::SetGoldCoin(lives->refillCoins - 1);
        UIController::GetPage<HomePanel>()->LivesBoxButton->Press();
        game.Step(3);
        ASSERT_TRUE(lives->IsPageDisplayed());
        lives->onRefillCoins->Press();
        game.StepSeconds(0.5);
    }
};

TEST_F(ShopPopupTest, OpensOverTheLivesOfferAndBackReturnsToIt) {
    EXPECT_TRUE(shop->IsPageDisplayed());
    EXPECT_FALSE(lives->IsPageDisplayed());
    EXPECT_EQ(BackHandler::Names(), (std::vector<std::string>{"HomePanel", "NoMoreLivesPopup", "ShopPopup"}));
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Pause);
    EXPECT_EQ(CoinManager::GoldCoin(), lives->refillCoins - 1);  // nothing was charged
    EXPECT_EQ(LivesSystem::Lives(), LivesSystem::MaxLivesCount() - 1);
    EXPECT_EQ(shop->coinText->text(), std::to_string(lives->refillCoins - 1));
    CoinManager::AddCoins(25);
    EXPECT_EQ(shop->coinText->text(), std::to_string(lives->refillCoins + 24));

    game.Input().InjectKey(engine::KeyCode::Back);
    game.StepSeconds(0.5);
    EXPECT_FALSE(shop->IsPageDisplayed());
    EXPECT_TRUE(lives->IsPageDisplayed());
    EXPECT_EQ(BackHandler::Names(), (std::vector<std::string>{"HomePanel", "NoMoreLivesPopup"}));

    // Closed, the shop no longer follows the balance.
    CoinManager::AddCoins(1);
    EXPECT_EQ(shop->coinText->text(), std::to_string(lives->refillCoins + 24));
}

TEST_F(ShopPopupTest, CloseButtonSkipsTheLivesOfferOnceLivesAreFull) {
    LivesSystem::RefillLives();  // as a purchase in the shop would
    game.Audio().ClearRecords();
    shop->onCloseButton->Press();
    game.StepSeconds(0.5);
    EXPECT_FALSE(shop->IsPageDisplayed());
    EXPECT_FALSE(lives->IsPageDisplayed());
    EXPECT_TRUE(UIController::IsPageDisplayed<HomePanel>());
    EXPECT_EQ(BackHandler::Names(), std::vector<std::string>{"HomePanel"});
    EXPECT_EQ(game.Sounds(), std::vector<std::string>{"touch"});
}

}  // namespace
}  // namespace KelvadoPuzzle
