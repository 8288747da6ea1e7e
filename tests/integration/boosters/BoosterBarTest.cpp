// The booster bar's buttons and the unlock popup, built from their code templates on the
// headless board.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/UiBuild.h"
#include "src/shell/core/ButtonScaler.h"
#include "src/boosters/BoosterController.h"
#include "src/boosters/ui/BoosterPopups.h"
#include "src/puzzle/undo/UndoManager.h"
#include "src/scenes/boosters/BoosterIcons.h"
#include "src/scenes/boosters/BoosterTemplates.h"
#include "tests/integration/board/BoardHarness.h"

namespace board_test {
namespace {

// Builds a fresh board and booster bar for each test, changes booster state through the shared
// settings objects, then checks what the bar and the booster popups display. The fixture installs
// the booster controller before the board loads, wires the bar to it and only then enters the
// level. Settings changed later reach the buttons when a test restarts the level on the bar,
// redraws it or steps a frame. Clicks go straight to the button handlers, not through taps on the
// screen. The level below allows 20 moves, and its first move clears nothing.
std::string PlainLevel() {
    return LevelJson(1, 20, {{0, 3}, {1, 3}},
                     {{{"1", "0", "0", "-1"}}, {{"-1", "-1", "-1", "-1"}}, {{"0", "1", "1", "-1"}}});
}

// Owns one headless board per test. The bar is reached through a plain pointer, so it must not be
// used once the harness is gone.
class BoosterBar : public ::testing::Test {
protected:
    // The order matters: the controller must exist before its database gets icons, the bar must be
    // built before it is initialised, and both must be ready when the level starts. A failed level
    // entry is fatal here, so the test body is then not run.
    void SetUp() override {
        HarnessOptions options(LevelsJson(PlainLevel()));
        // Runs from inside the harness constructor, which is why the controller instance can be
        // used straight after the harness is made.
        options.beforeLoad = [](BoardHarness& h) { BoosterController::Install(h.app); };
        h = std::make_unique<BoardHarness>(options);
        AttachBoosterIcons(BoosterController::Instance->database);
        engine::Canvas& canvas = engine::ui::CreateCanvas("BarCanvas", h->objects.camera);
        bar = &BuildBoosterBar(canvas.transform());
        BoosterController::BoosterUIController = bar;
        bar->Initialise(*BoosterController::Instance);
        ASSERT_TRUE(h->EnterLevel());  // the level start activates the buttons
    }
    // The recorded moves are static and outlive the harness. Left in place, a move made in one
    // test would make undo look available at the start of the next.
    void TearDown() override {
        h.reset();
        UndoManager::_moves.clear();
    }
    // Dereferences the panel without a check, so ask only for types the bar holds. A hidden
    // booster such as AddBox still has its panel.
    BoosterUIBehavior& Button(BoosterType type) { return *bar->GetPanel(type); }
    // Returns the settings the bar itself shows, so a test changes a button's state by writing to
    // them and then having the bar refresh.
    std::shared_ptr<BoosterSettings> Settings(BoosterType type) { return BoosterController::GetBoosterSettings(type); }

    std::unique_ptr<BoardHarness> h;
    BoosterUIController* bar = nullptr;
};

// The count of four includes AddBox: its entry is kept in the list while its object is inactive.
TEST_F(BoosterBar, ButtonsFollowDatabaseOrderAndAddBoxIsHidden) {
    ASSERT_EQ(bar->UIBehaviors().size(), 4u);
    EXPECT_EQ(bar->UIBehaviors()[0]->Settings()->type, BoosterType::Undo);
    EXPECT_TRUE(Button(BoosterType::Undo).IsActive());
    EXPECT_FALSE(Button(BoosterType::AddBox).IsActive());
    EXPECT_FALSE(Button(BoosterType::AddBox).gameObject().activeSelf());
}

TEST_F(BoosterBar, LockedButtonShowsItsLevelAndStockOrPlusWhenUnlocked) {
    BoosterUIBehavior& shuffle = Button(BoosterType::Shuffle);
    EXPECT_TRUE(shuffle.IsLocked());
    EXPECT_TRUE(shuffle.lockStateObject->activeSelf());
    EXPECT_EQ(shuffle.lockText->text(), "Lv 7");
    EXPECT_EQ(BoosterUIBehavior::LockMessage(7), "This feature will unlock in Level 7");

    Settings(BoosterType::Shuffle)->SetIsUnlocked(true);
    bar->OnLevelStarted();
    EXPECT_FALSE(shuffle.IsLocked());
    EXPECT_TRUE(shuffle.plusIcon->activeSelf());  // stock 0
    EXPECT_FALSE(shuffle.totalCount->activeSelf());
    Settings(BoosterType::Shuffle)->SetSave(5);
    // Changing the stock does not need another level start; a redraw swaps the plus icon for the
    // number.
    bar->RedrawPanels();
    EXPECT_FALSE(shuffle.plusIcon->activeSelf());
    EXPECT_EQ(shuffle.totalCountText->text(), "5");
}

TEST_F(BoosterBar, UndoIsGreyedUntilAMoveIsRecorded) {
    Settings(BoosterType::Undo)->SetIsUnlocked(true);
    // With the booster unlocked and in stock, the empty move history is the only thing left to
    // grey the button.
    Settings(BoosterType::Undo)->SetSave(2);
    bar->OnLevelStarted();
    BoosterUIBehavior& undo = Button(BoosterType::Undo);
    EXPECT_EQ(undo.boosterIcon->sprite(), Settings(BoosterType::Undo)->inActiveIcon);
    undo.OnButtonClicked();  // not selectable: nothing happens
    EXPECT_FALSE(BoosterController::SelectedBooster);

    // Moves the two 0s from the top of box 0 into the empty box 1. Two of a colour do not clear,
    // so this is a plain transfer that undo can take back.
    ASSERT_TRUE(h->Move(0, 1));
    h->Step();  // the bar redraws the changed button within a frame
    EXPECT_EQ(undo.boosterIcon->sprite(), Settings(BoosterType::Undo)->icon);
    undo.OnButtonClicked();
    EXPECT_TRUE(BoosterController::SelectedBooster);
    EXPECT_FALSE(undo.particle->activeSelf());  // undo never shows selection particles
}

// The stock count is hidden while the booster is selected, although one is left. Selecting and
// deselecting spends nothing, so the stock is still 1 at the end.
TEST_F(BoosterBar, SelectedShuffleShowsParticlesAboveTheBackdrop) {
    Settings(BoosterType::Shuffle)->SetIsUnlocked(true);
    Settings(BoosterType::Shuffle)->SetSave(1);
    bar->OnLevelStarted();
    BoosterUIBehavior& shuffle = Button(BoosterType::Shuffle);
    shuffle.OnButtonClicked();
    h->Step();
    EXPECT_TRUE(shuffle.particle->activeSelf());
    EXPECT_EQ(shuffle.behaviorCanvas->sortingOrder(), BoosterUIBehavior::RaisedOrder);
    EXPECT_FALSE(shuffle.totalCount->activeSelf());
    shuffle.OnButtonClicked();  // deselects
    h->Step();
    EXPECT_FALSE(shuffle.particle->activeSelf());
    EXPECT_EQ(Settings(BoosterType::Shuffle)->Save(), 1);
}

TEST_F(BoosterBar, UnlockOfferNeedsTheExactLevel) {
    // Shuffle is still locked here and its button reads level 7, so this index matches exactly.
    GameManager::SetLevelIndex(7);
    EXPECT_TRUE(bar->HasUnlockableBoosters());
    GameManager::SetLevelIndex(8);
    EXPECT_FALSE(bar->HasUnlockableBoosters());  // passed level 7 without claiming: not offered
    // At level 3 the offer is withheld because Undo is already unlocked: a matching level is not
    // enough by itself.
    GameManager::SetLevelIndex(3);
    Settings(BoosterType::Undo)->SetIsUnlocked(true);
    EXPECT_FALSE(bar->HasUnlockableBoosters());
}

TEST_F(BoosterBar, UnlockPopupAbandonedAfterAClaimStillCreditsIt) {
    engine::Canvas& canvas = engine::ui::CreateCanvas("PopupCanvas", h->objects.camera);
    BuildBoosterPages(canvas.transform());
    auto* popup = canvas.gameObject().GetComponentInChildren<UnlockBoosterPopup>(true);
    ASSERT_NE(popup, nullptr);
    // The popup has to be active first, since the test later relies on the change from active to
    // inactive to credit the pending claim.
    popup->gameObject().SetActive(true);
    popup->Init();
    auto undo = Settings(BoosterType::Undo);
    auto shuffle = Settings(BoosterType::Shuffle);
    // Two boosters make two pages. Claiming the first moves to index 1 and leaves its stock
    // pending, which is the state the test then abandons.
    popup->SetData({undo, shuffle});
    EXPECT_EQ(popup->noOfClaim->text(), "x" + std::to_string(undo->noOfClaim));
    popup->ClaimBooster();  // first page: unlocked at once, stock flies in after the last page
    EXPECT_TRUE(undo->IsUnlocked());
    EXPECT_EQ(popup->PageIndex(), 1);
    EXPECT_EQ(popup->unlockedTitle->text(), shuffle->title);
    EXPECT_EQ(undo->Save(), 0);
    popup->gameObject().SetActive(false);  // closed (or the scene went away) before the last page
    // The stock was 0 before closing, so equality with the claim amount also shows that the claim
    // was credited once and not twice. Shuffle's page was never claimed, so it stays locked.
    EXPECT_EQ(undo->Save(), undo->noOfClaim);
    EXPECT_FALSE(shuffle->IsUnlocked());
}

TEST_F(BoosterBar, PurchasePopupShowsPackAndPrice) {
    engine::Canvas& canvas = engine::ui::CreateCanvas("PopupCanvas", h->objects.camera);
    BuildBoosterPages(canvas.transform());
    auto* popup = canvas.gameObject().GetComponentInChildren<BoosterPurchasePopup>(true);
    ASSERT_NE(popup, nullptr);
    auto settings = Settings(BoosterType::Shuffle);
    // The texts are filled by this call alone; the popup is neither initialised nor activated
    // here.
    popup->SetData(settings);
    EXPECT_EQ(popup->noOfBuy->text(), "x3");
    EXPECT_EQ(popup->coins->text(), std::to_string(settings->coins));
}

// Every button of the bar and the booster popups gets its press scaler (round or rectangular).
TEST_F(BoosterBar, ButtonsGetTheirPressScalers) {
    engine::Canvas& canvas = engine::ui::CreateCanvas("PopupCanvas", h->objects.camera);
    BuildBoosterPages(canvas.transform());
    auto* guide = canvas.gameObject().GetComponentInChildren<BoosterGuidePopUp>(true);
    auto* purchase = canvas.gameObject().GetComponentInChildren<BoosterPurchasePopup>(true);
    auto* unlock = canvas.gameObject().GetComponentInChildren<UnlockBoosterPopup>(true);
    ASSERT_TRUE(guide && purchase && unlock);
    // The popups attach their scalers during Init, whereas the bar's buttons need the frame
    // stepped below. Checking before either would find no scaler.
    guide->Init();
    purchase->Init();
    unlock->Init();
    h->Step();  // the bar buttons' own set-up

    // Pairs each button with the scale for its shape, so a button given the wrong kind of scaler
    // fails as well as one given none.
    const std::pair<engine::Button*, float> expected[] = {
        {Button(BoosterType::Undo).button.Get(), ButtonScaler::RoundScale},
        {Button(BoosterType::Shuffle).button.Get(), ButtonScaler::RoundScale},
        {guide->onUndoButton.Get(), ButtonScaler::RectangleScale},
        {guide->onRecolorButton.Get(), ButtonScaler::RectangleScale},
        {guide->onAddBoxButton.Get(), ButtonScaler::RectangleScale},
        {purchase->onCloseButton.Get(), ButtonScaler::RoundScale},
        {purchase->onPurchaseButton.Get(), ButtonScaler::RectangleScale},
        {unlock->onClaim.Get(), ButtonScaler::RectangleScale}};
    for (const auto& [button, scale] : expected) {
        // Both null checks are fatal because the lines after them dereference the pointer. The
        // first missing button or scaler therefore ends the test, while a wrong scale is reported
        // and the loop goes on.
        ASSERT_NE(button, nullptr);
        auto* scaler = button->gameObject().GetComponent<ButtonScaler>();
        ASSERT_NE(scaler, nullptr) << button->gameObject().name();
        EXPECT_FLOAT_EQ(scaler->scaleDownValue, scale) << button->gameObject().name();
    }
}

}  // namespace
}  // namespace board_test
