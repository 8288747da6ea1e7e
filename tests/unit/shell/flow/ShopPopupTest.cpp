// The shop dialog in the running game: the pages that run short of coins open it by class
// name over themselves, it shows the balance as it changes, and back (the key or its close
// button) returns to the page below, unless that page has nothing left to offer. The shop
// screens say the shop is coming only while there is no store.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/progression/lives/NoMoreLivesPopup.h"
#include "src/shell/pages/MainPanels.h"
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

// A store that puts one item into the shop.
struct OneItemStore : IShopItems {
    int fills = 0;
    void FillShop(engine::RectTransform& content) override {
        ++fills;
        engine::GameObject::Create("Item", &content);
    }
};

template <class Page>
void ExpectComingSoonOnlyWithoutAStore(const char* name) {
    SCOPED_TRACE(name);
    FlowGame game;
    Page* page = UIController::GetPage<Page>();
    ASSERT_TRUE(page && page->comingSoon && page->content);
    auto showAgain = [&] {
        UIController::HidePage<Page>();
        game.Step(3);
        UIController::ShowPage<Page>();
        game.Step(3);
    };
    showAgain();
    EXPECT_TRUE(page->comingSoon->activeSelf()) << "no store: the notice";
    EXPECT_EQ(page->content->childCount(), 0);

    auto store = std::make_shared<OneItemStore>();
    game.shell.app.SetService<IShopItems>(store);
    showAgain();
    showAgain();
    EXPECT_FALSE(page->comingSoon->activeSelf()) << "with a store: its items";
    EXPECT_EQ(page->content->childCount(), 1);
    EXPECT_EQ(store->fills, 1);
}

TEST(ShopScreens, SayTheShopIsComingOnlyWhileThereIsNoStore) {
    ExpectComingSoonOnlyWithoutAStore<ShopPopup>("ShopPopup");
    ExpectComingSoonOnlyWithoutAStore<ShopPanel>("ShopPanel");
}

}  // namespace
}  // namespace KelvadoPuzzle
