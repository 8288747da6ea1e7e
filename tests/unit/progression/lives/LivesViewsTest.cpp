/*
 * Tests the objects that show or grant lives: the start-up module, the indicator, the
 * infinite-lives reward and the refill popup. A test builds a small object tree by hand, changes
 * lives or coins through the static systems, and reads the result from texts, active flags and
 * displayed pages. Where a component needs its references as it starts, it is added inside a build
 * scope or on an inactive object that is switched on last.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/lives/LivesIndicator.h"
#include "src/progression/lives/LivesInfiniteModeReward.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/progression/lives/LivesSystemInitModule.h"
#include "src/progression/lives/NoMoreLivesPopup.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/UIController.h"
#include "tests/unit/progression/lives/ProgressionTestApp.h"

namespace KelvadoPuzzle {

// Stands in for the store's popup, which the shop issue builds.
class ShopPopup : public UIPage {
public:
    void Init() override {}
    void PlayShowAnimation() override {}
    // Calls done at once, so hiding ends without waiting for an animation; a page that never
    // called it would never report its hide as finished.
    void PlayHideAnimation(std::function<void()> done) override { done(); }
};

// A page below the popup in the history, as the home screen is in the game.
class BasePageStandIn : public UIPage {
public:
    void Init() override {}
    void PlayShowAnimation() override {}
    void PlayHideAnimation(std::function<void()> done) override { done(); }
};

namespace {

using testing::ProgressionTestApp;

engine::Text& MakeText(const char* name, engine::Transform* parent = nullptr) {
    return engine::GameObject::CreateWith<engine::RectTransform>(name, parent).AddComponent<engine::Text>();
}

TEST(LivesSystemInitModule, InitialisesLivesOrReportsTheMissingAsset) {
    ProgressionTestApp t;
    {
        engine::LogCapture log;
        // No build scope is open, so the module starts inside AddComponent, before livesData could
        // be set.
        engine::GameObject::Create("Init").AddComponent<LivesSystemInitModule>();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LivesData is not assigned in Project Init Settings"));
        EXPECT_FALSE(LivesSystem::IsInitialized());
    }
    auto asset = LivesData::Load();
    ASSERT_TRUE(asset);
    {
        // The scope holds back the module's start until the block ends, which leaves time to
        // assign livesData; the checks therefore come after the block.
        engine::App::BuildScope build(t.app);
        engine::GameObject::Create("Init2").AddComponent<LivesSystemInitModule>().livesData = asset;
    }
    EXPECT_TRUE(LivesSystem::IsInitialized());
    // Expected values come from the asset, so rebalancing it does not break the test.
    EXPECT_EQ(LivesSystem::MaxLivesCount(), asset->maxLivesCount);
    EXPECT_EQ(LivesSystem::Lives(), asset->maxLivesCount);
}

TEST(LivesIndicator, ShowsCountdownFullAndInfiniteStates) {
    ProgressionTestApp t;
    LivesSystem::Init(LivesData{});
    engine::GameObject& box = engine::GameObject::CreateWith<engine::RectTransform>("LivesBox");
    engine::Text& count = MakeText("Count", &box.transform());
    engine::Text& timer = MakeText("Timer", &box.transform());
    engine::GameObject& infinite = engine::GameObject::Create("Infinite", &box.transform());
    engine::GameObject& add = engine::GameObject::Create("Add", &box.transform());
    // Kept inactive while the references are wired, so they are set by the time the box is
    // switched on.
    box.SetActive(false);
    auto& indicator = box.AddComponent<LivesIndicator>();
    indicator.livesText = &count;
    indicator.livesTimer = &timer;
    indicator.infiniteSymbol = &infinite;
    indicator.addLivesIcon = &add;
    box.SetActive(true);

    EXPECT_EQ(count.text(), "5");
    EXPECT_EQ(timer.text(), "Full!");
    EXPECT_FALSE(add.activeSelf());
    EXPECT_FALSE(infinite.activeSelf());

    LivesSystem::TakeLife(1);
    // No frame has run since TakeLife, so the indicator has to follow the change itself and not
    // wait for an update.
    EXPECT_EQ(count.text(), "4");
    EXPECT_EQ(timer.text(), "20:00");
    EXPECT_TRUE(add.activeSelf());
    t.Advance(1.0);
    EXPECT_EQ(timer.text(), "19:59");

    LivesSystem::RewardInfiniteMode(30 * 60);
    EXPECT_TRUE(infinite.activeSelf());
    EXPECT_FALSE(count.gameObject().activeSelf());
    EXPECT_FALSE(add.activeSelf());
    EXPECT_EQ(timer.text(), "30:00");

    box.SetActive(false);
    LivesSystem::AddLife(1);
    EXPECT_EQ(timer.text(), "30:00");  // no longer listening
}

TEST(LivesInfiniteModeReward, GrantsWholeSecondsRoundedHalfToEvenAndLabelsTheDuration) {
    ProgressionTestApp t;
    LivesSystem::Init(LivesData{});
    auto& reward = engine::GameObject::Create("Reward").AddComponent<LivesInfiniteModeReward>();
    // 0.125 and 0.375 are exact in binary, so 7.5 and 22.5 are true ties. They go to the even
    // neighbour, 8 and 22; rounding halves up would give 23 for the second.
    reward.durationInMinutes = 0.125f;  // 7.5 s
    EXPECT_EQ(reward.RewardSeconds(1), 8.0f);
    reward.durationInMinutes = 0.375f;  // 22.5 s
    EXPECT_EQ(reward.RewardSeconds(1), 22.0f);
    reward.durationInMinutes = 60;
    EXPECT_EQ(reward.RewardSeconds(3), 10800.0f);

    engine::Text& label = MakeText("Label");
    reward.durationText = &label;
    const std::pair<float, const char*> labels[] = {{30, "30m"}, {60, "1h"}, {90, "1h 30m"}};
    for (auto [minutes, text] : labels) {
        reward.durationInMinutes = minutes;
        // Init builds the label, so it runs again after each new duration. A whole hour drops the
        // minutes part, and 90 splits into 1h 30m.
        reward.Init();
        EXPECT_EQ(label.text(), text);
    }

    reward.durationInMinutes = 60;
    // The argument multiplies the duration: 2 times 60 minutes is 7200 seconds.
    reward.ApplyReward(2);
    EXPECT_TRUE(LivesSystem::InfiniteMode());
    EXPECT_NEAR(LivesSystem::GetUnlimitedLivesRemainingTime().TotalSeconds(), 7200, 1e-3);
}

// Sets up a base page, the popup and a shop under one controller, with 5 lives, 100 coins and a
// refill price of 60. The pointers are borrowed from objects in the app, so they are good only
// while t lives.
class NoMoreLivesPopupTest : public ::testing::Test {
protected:
    ProgressionTestApp t;
    NoMoreLivesPopup* popup = nullptr;
    engine::Text *title = nullptr, *count = nullptr, *freeLives = nullptr, *price = nullptr, *coins = nullptr;
    engine::Transform* hand = nullptr;

    void SetUp() override {
        // These registries are process-wide and ProgressionTestApp does not reset them, so entries
        // of an earlier test could otherwise remain.
        UIController::ClearRegistry();
        BackHandler::ClearRecentScreens();
        LivesSystem::Init(LivesData{});
        CoinManager::SetGoldCoin(100);
        // Stays open until SetUp returns, so the components do not start before the references
        // below are set.
        engine::App::BuildScope build(t.app);
        auto& root = engine::GameObject::CreateWith<engine::RectTransform>("Pages");
        auto& controller = root.AddComponent<UIController>();
        auto& base = engine::GameObject::CreateWith<engine::RectTransform>("BasePage", &root.transform());
        base.AddComponent<BasePageStandIn>();
        base.SetActive(false);
        auto& page = engine::GameObject::CreateWith<engine::RectTransform>("NoMoreLivesPopup", &root.transform());
        popup = &page.AddComponent<NoMoreLivesPopup>();
        popup->refillCoins = 60;
        popup->freeLivesCount = 2;
        popup->animPopup = ScaleAnimation(&page.transform());
        title = &MakeText("Title", &page.transform());
        count = &MakeText("Count", &page.transform());
        freeLives = &MakeText("Free", &page.transform());
        price = &MakeText("Price", &page.transform());
        coins = &MakeText("Coins", &page.transform());
        popup->livesTitle = title;
        popup->livesCount = count;
        popup->freeLives = freeLives;
        popup->refillCoinText = price;
        popup->livesCoinText = coins;
        popup->livesTimer = &MakeText("Timer", &page.transform());
        hand = &engine::GameObject::Create("Hand", &page.transform()).transform();
        popup->livesWatchLine = hand;
        popup->onRefillCoins = &engine::GameObject::CreateWith<engine::RectTransform>("Refill", &page.transform())
                                    .AddComponent<engine::Button>();
        page.SetActive(false);
        auto& shop = engine::GameObject::CreateWith<engine::RectTransform>("ShopPopup", &root.transform());
        shop.AddComponent<ShopPopup>();
        shop.SetActive(false);
        controller.Init();
    }

    void Open() {
        // Leaves 2 of 5 lives. The base page goes first so that the popup has a page under it, and
        // the two frames give the popup time to appear while the wall clock stands still.
        LivesSystem::TakeLife(3);
        UIController::ShowPage<BasePageStandIn>();
        UIController::ShowPage<NoMoreLivesPopup>();
        t.Step(2);
    }
};

TEST_F(NoMoreLivesPopupTest, ShowsTheStatusTheFreeLivesAndThePrice) {
    Open();
    ASSERT_TRUE(popup->IsPageDisplayed());
    EXPECT_EQ(title->text(), "More Lives!");
    EXPECT_EQ(count->text(), "2");
    EXPECT_EQ(freeLives->text(), "2 Free Lives");
    EXPECT_EQ(price->text(), "60");
    EXPECT_EQ(coins->text(), "100");
    popup->freeLivesCount = 1;
    // Changing the field alone does not touch the text; this call rewrites it, with the singular
    // for 1.
    popup->SetFreeLivesData();
    EXPECT_EQ(freeLives->text(), "1 Free Life");

    LivesSystem::TakeLife(2);
    // 2 - 2 leaves no lives, and the open popup changes its title without a frame.
    EXPECT_EQ(title->text(), "No More Lives!");
}

TEST_F(NoMoreLivesPopupTest, TheClockHandTicksAQuarterTurnEverySecond) {
    Open();
    // 1.4 s holds one whole second and 2.4 s two, so the hand stands at -90 and then -180 degrees.
    // The odd 0.4 s keeps the checks away from a tick, even with the 0.1 s that Open has run.
    t.Advance(1.4);
    EXPECT_FLOAT_EQ(hand->localRotationZ(), -90);
    t.Advance(1.0);
    EXPECT_FLOAT_EQ(hand->localRotationZ(), -180);
    popup->StopClockAnimation();
    t.Advance(2.0);
    EXPECT_FLOAT_EQ(hand->localRotationZ(), -180);
}

TEST_F(NoMoreLivesPopupTest, RefillingWithEnoughCoinsFillsLivesAndCloses) {
    Open();
    // Goes through the button, so the popup's click hookup is tested too: 100 - 60 leaves 40
    // coins.
    popup->onRefillCoins->Press();
    t.Step(3);
    EXPECT_EQ(CoinManager::GoldCoin(), 40);
    EXPECT_EQ(LivesSystem::Lives(), 5);
    EXPECT_FALSE(popup->IsPageDisplayed());
    EXPECT_FALSE(UIController::IsPageDisplayed<ShopPopup>());
}

TEST_F(NoMoreLivesPopupTest, RefillingWithTooFewCoinsOpensTheShopInstead) {
    // One coin below the price of 60, the nearest failing amount; nothing is spent and no life is
    // added.
    CoinManager::SetGoldCoin(59);
    Open();
    popup->RefillLives();
    t.Step(3);
    EXPECT_EQ(CoinManager::GoldCoin(), 59);
    EXPECT_EQ(LivesSystem::Lives(), 2);
    EXPECT_FALSE(popup->IsPageDisplayed());
    EXPECT_TRUE(UIController::IsPageDisplayed<ShopPopup>());
}

}  // namespace
}  // namespace KelvadoPuzzle
