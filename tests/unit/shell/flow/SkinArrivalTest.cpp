// The background skins in the running game: the world background behind the board, the
// home arrival's announcement of a newly reached skin between the coin fly-in and the booster
// offer, and the collection tab.

#include <gtest/gtest.h>

#include <algorithm>

#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "src/progression/skins/CollectionPanel.h"
#include "src/progression/skins/SkinController.h"
#include "src/progression/skins/SkinItem.h"
#include "src/progression/skins/SkinUnlockedPopup.h"
#include "src/shell/pages/NavigationBar.h"
#include "src/shell/ui/IBoosterScreen.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle {
namespace {

using testing::FlowGame;

// Returns a function that writes the saved state; nothing is written until it is run. The level is
// captured by value, so the function stays valid after this call. The 10 pending coins are what
// the home arrival has to pay out.
std::function<void()> AtLevel(int level) {
    return [level] {
        PrefManager::SetInt(SaveKeys::FirstTime, SaveKeys::FirstTimeMarker);
        PrefManager::SetInt(SaveKeys::LevelIndex, level);
        PrefManager::SetInt(SaveKeys::PendingCoinAddition, 10);
    };
}

// Reads the live controller, so it can be used only while a FlowGame exists.
const engine::Sprite& Background() { return SkinController::Instance->backgroundRenderer->sprite(); }
// The id has to be in the database, because the result of Find is dereferenced directly.
const BackgroundSkinData& SkinById(const std::string& id) {
    return *SkinController::Instance->GetBackgroundSkinDatabase().Find(id);
}

// Records the order of the arrival's steps; the rest stays the game's own.
struct RecordingBoosterScreen : IBoosterScreen {
    // The game's own screen, to which booster calls are forwarded; it must be set before this
    // recorder becomes the service.
    IBoosterScreen* game = nullptr;
    std::vector<std::string> steps;
    void SetRaycastBlocker(bool on) override {
        // Each entry carries the balance at that moment, for example "block:100" and later
        // "unblock:110", which shows whether the coins had arrived.
        steps.push_back((on ? "block:" : "unblock:") + std::to_string(CoinManager::GoldCoin()));
    }
    void DeselectBooster() override { game->DeselectBooster(); }
    void ShowBoosterBar(bool shown) override { game->ShowBoosterBar(shown); }
    // Always true, so the arrival reaches its booster offer whatever the real progress. The offer
    // is only recorded and no popup opens.
    bool HasUnlockableBoosters() override { return true; }
    void OpenUnlockBoosterPopup() override { steps.push_back("unlockPopup"); }
};

class SkinArrivalFlow : public ::testing::Test {
protected:
    std::shared_ptr<RecordingBoosterScreen> recording = std::make_shared<RecordingBoosterScreen>();
    FlowGame game{AtLevel(20)};
};

TEST_F(SkinArrivalFlow, TheSkinPopupWaitsForTheCoinsAndTheBoosterOfferWaitsForThePopup) {
    // The arrival starts once the level button has slid in, after the home screen shows.
    recording->game = game.shell.app.GetService<IBoosterScreen>();
    // The real screen is fetched before this replacement; fetched afterwards, it would be the
    // recorder itself, and the forwarded calls would recurse without end.
    game.shell.app.SetService<IBoosterScreen>(recording);
    HomePanel* home = UIController::GetPage<HomePanel>();
    ASSERT_TRUE(home->IsArrivalRunning() || recording->steps.empty());
    game.StepUntil([] { return UIController::IsPageDisplayed<SkinUnlockedPopup>(); }, 8.0);
    EXPECT_EQ(CoinManager::PendingCoinAddition(), 0) << "the coins arrived first";
    // Input is blocked until every coin has arrived (page changes may unblock it again).
    const int coins = CoinManager::GoldCoin();
    ASSERT_GE(recording->steps.size(), 2u);
    // The 10 pending coins separate the two entries: with 110 coins at the end, blocking happened
    // at 100 and unblocking at 110.
    EXPECT_EQ(recording->steps[0], "block:" + std::to_string(coins - 10));
    EXPECT_EQ(recording->steps[1], "unblock:" + std::to_string(coins));
    // Counts afresh at each call, so the same lambda serves before and after the extra second of
    // waiting.
    const auto offers = [&] { return std::count(recording->steps.begin(), recording->steps.end(), "unlockPopup"); };
    EXPECT_EQ(offers(), 0);
    EXPECT_EQ(UIController::GetPage<SkinUnlockedPopup>()->unlockedSkinData.id, "ocean_waves");
    // Reaching the skin doesn't put it on: the old background stays until Apply is pressed.
    EXPECT_EQ(Background(), SkinById("night_sky").image);
    game.StepSeconds(1);
    EXPECT_EQ(offers(), 0) << "the booster offer waits for the popup";

    UIController::GetPage<SkinUnlockedPopup>()->onApply->Press();
    game.StepUntil([&] { return !home->IsArrivalRunning(); }, 3.0);
    // Only the last entry is compared, because page changes may have added more block and unblock
    // entries in between.
    EXPECT_EQ(recording->steps.back(), "unlockPopup");
    EXPECT_EQ(Background(), SkinById("ocean_waves").image);
    // The choice must be saved as well as shown.
    EXPECT_EQ(PrefManager::GetString(SaveKeys::SkinBackgroundId), "ocean_waves");
}

TEST(SkinArrival, NothingIsAnnouncedAtLevelOne) {
    FlowGame game(AtLevel(1));
    HomePanel* home = UIController::GetPage<HomePanel>();
    // Waits for the arrival to end, so that a popup which was merely late would not go unnoticed.
    game.StepUntil([&] { return !home->IsArrivalRunning(); }, 8.0);
    EXPECT_FALSE(UIController::IsPageDisplayed<SkinUnlockedPopup>());
    EXPECT_EQ(SkinController::Instance->SelectedSkinBackgroundId(), "night_sky");
    EXPECT_EQ(Background(), SkinById("night_sky").image);
}

TEST(SkinArrival, TheCollectionTabListsEverySkinWithTheBalance) {
    FlowGame game(AtLevel(1));
    // An explicit balance set before the tab is opened, so the text can be compared exactly.
    CoinManager::SetGoldCoin(640);
    NavigationBar::Instance()->SelectTab(NavigationType::Collection);
    game.Step(5);
    CollectionPanel* panel = UIController::GetPage<CollectionPanel>();
    ASSERT_TRUE(panel && panel->IsPageDisplayed());
    EXPECT_EQ(panel->coinText->text(), "640");
    int items = 0, selected = 0;
    for (engine::Transform* child : panel->skinItemsGrid->contentParent->children()) {
        SkinItem* item = child->gameObject().GetComponent<SkinItem>();
        // Children that are not skin items, or are switched off, don't count as listed.
        if (!item || !child->gameObject().activeSelf()) continue;
        ++items;
        // The bool adds 0 or 1, so the sum is the number of items marked as selected.
        selected += item->selectionIcon->activeSelf();
    }
    EXPECT_EQ(items, static_cast<int>(SkinController::Instance->GetBackgroundSkinDatabase().skins.size()));
    // Without this minimum, an empty database and an empty grid would agree at 0 and pass the
    // check above.
    EXPECT_GE(items, 6);
    EXPECT_EQ(selected, 1);
}

}  // namespace
}  // namespace KelvadoPuzzle
