/*
 * Checks what a store item gives when it is bought: coins through one reward, boosters through
 * another. An item holds pointers to its rewards and passes initialisation and the bought quantity
 * on to them, and each reward multiplies its own amount by that quantity. Boosters go to a stock
 * service if the app has one and otherwise straight into the preferences. The labels and the
 * floating text of a purchase are covered too.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/progression/coins/BoosterReward.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/coins/CurrencyReward.h"
#include "src/progression/coins/Reward.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "tests/unit/progression/lives/ProgressionTestApp.h"

namespace KelvadoPuzzle {
namespace {

using testing::ProgressionTestApp;

// Adds nothing to the holder; it gives the test a concrete component to attach.
class StoreItem : public RewardsHolder {};

// Both texts are optional, and entries without them can still be granted.
BoosterStoreData Entry(BoosterType type, int amount, engine::Text* amountText = nullptr,
                       engine::Text* floatingText = nullptr) {
    BoosterStoreData entry;
    entry.boosterType = type;
    entry.amount = amount;
    entry.amountText = amountText;
    entry.purchaseFloatingText = floatingText;
    return entry;
}

engine::Text& MakeText(const char* name) {
    return engine::GameObject::CreateWith<engine::RectTransform>(name).AddComponent<engine::Text>();
}

TEST(CurrencyReward, AddsQuantityTimesAmountAndLabelsIt) {
    ProgressionTestApp t;
    CoinManager::SetGoldCoin(0);
    auto& item = engine::GameObject::Create("Item").AddComponent<StoreItem>();
    auto& reward = item.gameObject().AddComponent<CurrencyReward>();
    reward.amount = 100;
    engine::Text& label = MakeText("Label");
    reward.amountText = &label;
    // The holder works through this list, so a reward that is merely attached to the same object
    // has to be entered here as well.
    item.rewards = {&reward};

    item.InitializeComponents();
    EXPECT_EQ(label.text(), "x100");
    reward.textFormating = "";
    // Init may be run again; it rewrites the label from the current format and amount.
    reward.Init();
    EXPECT_EQ(label.text(), "100");

    // Two items of 100 give 200, credited in one addition, so the save is marked dirty once and
    // not once per item.
    item.ApplyRewards(2);
    EXPECT_EQ(CoinManager::GoldCoin(), 200);
    EXPECT_EQ(t.dirtyReasons, std::vector<std::string>{"coins_changed"});
}

TEST(BoosterReward, GrantsEachEntryTimesTheQuantity) {
    ProgressionTestApp t;
    auto& reward = engine::GameObject::Create("Item").AddComponent<BoosterReward>();
    reward.boostersData = {Entry(BoosterType::Undo, 2), Entry(BoosterType::Shuffle, 1)};
    // No stock service is registered yet, so the counts land in the preferences: 2 x 3 = 6 undos
    // and 1 x 3 = 3 shuffles.
    reward.ApplyReward(3);
    EXPECT_EQ(PrefManager::GetInt(SaveKeys::Booster(BoosterType::Undo)), 6);
    EXPECT_EQ(PrefManager::GetInt(SaveKeys::Booster(BoosterType::Shuffle)), 3);

    // Records the grants in order and stores nothing, so the test can tell which of the two paths
    // was taken.
    struct RecordingStock : IBoosterStock {
        std::vector<std::pair<BoosterType, int>> granted;
        bool IncrementBooster(BoosterType type, int n) override {
            granted.emplace_back(type, n);
            return true;
        }
        std::optional<engine::Sprite> BoosterIcon(BoosterType) override { return std::nullopt; }
    };
    auto stock = std::make_shared<RecordingStock>();
    // The explicit type registers the double under the interface instead of under its own type.
    t.app.SetService<IBoosterStock>(stock);
    reward.ApplyReward(1);
    EXPECT_EQ(stock->granted, (std::vector<std::pair<BoosterType, int>>{{BoosterType::Undo, 2}, {BoosterType::Shuffle, 1}}));
    // Still the 6 from before: with a stock present the reward must not write the preferences too,
    // or the boosters would be counted twice.
    EXPECT_EQ(PrefManager::GetInt(SaveKeys::Booster(BoosterType::Undo)), 6);
}

TEST(BoosterReward, FloatingTextRisesFadesAndGoesBackInPlace) {
    ProgressionTestApp t;
    auto& reward = engine::GameObject::Create("Item").AddComponent<BoosterReward>();
    engine::Text& floating = MakeText("Floating");
    engine::Text& amount = MakeText("Amount");
    auto* rect = engine::RectTransform::From(&floating.transform());
    rect->SetAnchoredPosition({10, 20});
    reward.boostersData = {Entry(BoosterType::Undo, 2, &amount, &floating)};
    reward.Init();
    EXPECT_EQ(amount.text(), "x2");
    // Starts hidden, so the animation has to show the text itself.
    floating.gameObject().SetActive(false);

    reward.ApplyAnimation(3);
    EXPECT_TRUE(floating.gameObject().activeSelf());
    // The entry's amount times the quantity, 2 x 3, not the bare amount.
    EXPECT_EQ(floating.text(), "+6");
    // Halfway through, the text is both higher than its start and partly faded. By 1.1 s it is
    // finished.
    t.Advance(0.5);
    EXPECT_GT(rect->anchoredPosition().y, 20);
    EXPECT_LT(floating.color().a, 1);
    t.Advance(0.6);
    EXPECT_FALSE(floating.gameObject().activeSelf());
    // An exact return to the start height; otherwise, the text would begin higher with each
    // purchase.
    EXPECT_EQ(rect->anchoredPosition().y, 20);
}

}  // namespace
}  // namespace KelvadoPuzzle
