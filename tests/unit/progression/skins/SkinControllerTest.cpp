/*
 * Checks the skin controller's rules: which skin is the default, what start-up reads and writes,
 * how coin and level skins unlock, and how the background is scaled to cover the camera view. Each
 * test builds its own SkinTestScene, normally calls Init, and then compares four places that must
 * agree: the saved preferences, the unlock record, the sprite on the background and the logged
 * selection changes. The list of dirty reasons shows which changes asked for a save and in what
 * order. Tests that care only about later actions clear that list after Init, because start-up
 * itself records an unlock.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/progression/skins/SkinController.h"
#include "src/shell/core/ScreenResizeManager.h"
#include "tests/unit/progression/skins/SkinTestScene.h"

namespace KelvadoPuzzle {
namespace {

using testing::Skin;
using testing::SkinTestScene;

// List order decides, not the lowest level: in the first case "one" (level 1) wins over "zero"
// (level 0) because it comes earlier, and "c" is passed over because its value 1 is a coin price.
// In the third case no level skin is below 2, so the first entry wins even though it is a coin
// skin.
TEST(SkinControllerDefault, IsTheFirstLevelSkinBelowLevelTwoElseTheFirstSkin) {
    const struct {
        const char* name;
        BackgroundSkinDatabase database;
        const char* expected;  // nullptr: no default
    } cases[] = {
        {"level 1 before level 0", {{Skin("c", UnlockType::CoinBased, 1), Skin("one", UnlockType::LevelBased, 1),
                                     Skin("zero", UnlockType::LevelBased, 0)}}, "one"},
        {"a level skin at 2 is no default", {{Skin("two", UnlockType::LevelBased, 2), Skin("zero", UnlockType::LevelBased, 0)}}, "zero"},
        {"a cheap coin skin is no default", {{Skin("c", UnlockType::CoinBased, 0), Skin("five", UnlockType::LevelBased, 5)}}, "c"},
        {"no skins", {}, nullptr},
    };
    for (const auto& c : cases) {
        // A new scene for each case keeps unlocks and preferences of one case out of the next.
        SkinTestScene s(c.database);
        const BackgroundSkinData* skin = s.skins->GetDefaultBackgroundSkin();
        if (!c.expected) {
            EXPECT_EQ(skin, nullptr) << c.name;
            s.skins->Init();  // and start-up copes with the empty list
            EXPECT_TRUE(s.UnlockedIds().empty()) << c.name;
        } else {
            ASSERT_NE(skin, nullptr) << c.name;
            EXPECT_EQ(skin->id, c.expected) << c.name;
        }
    }
}

// The selected id reads as "home" although no selection key exists, so code that needs to know
// whether the player ever chose must look at the key. Only the unlock is saved, which is why a
// single dirty reason is expected.
TEST(SkinControllerInit, AFreshInstallSelectsAndUnlocksTheDefaultWithoutStoringTheSelection) {
    SkinTestScene s;
    s.skins->Init();
    EXPECT_EQ(SkinController::Instance.Get(), s.skins);
    EXPECT_EQ(s.skins->SelectedSkinBackgroundId(), "home");
    EXPECT_EQ(s.UnlockedIds(), std::vector<std::string>{"home"});
    EXPECT_FALSE(PrefManager::HasKey(SaveKeys::SkinBackgroundId));
    EXPECT_EQ(PrefManager::GetString(SaveKeys::BackgroundUnlocks), R"({"unlockedIds":["home"]})");
    EXPECT_EQ(s.background->sprite(), s.Get("home").image);
    EXPECT_EQ(s.t.dirtyReasons, std::vector<std::string>{"skin_unlock_changed"});
}

TEST(SkinControllerInit, AStoredSelectionIsAppliedAndAnUnknownOneLeavesTheBackgroundAsItWas) {
    {
        SkinTestScene s;
        PrefManager::SetString(SaveKeys::SkinBackgroundId, "sea");
        PrefManager::SetString(SaveKeys::BackgroundUnlocks, R"({"unlockedIds":["home","sea"]})");
        s.skins->Init();
        EXPECT_EQ(s.background->sprite(), s.Get("sea").image);
        // Both the selected skin and the default are already in the record, so start-up has
        // nothing to change and asks for no save.
        EXPECT_TRUE(s.t.dirtyReasons.empty());
    }
    {
        SkinTestScene s;
        // The picture of "hills" is put up first because it is neither the default nor the stored
        // choice; if start-up fell back to "home", the sprite would differ from it.
        const engine::Sprite before = s.Get("hills").image;
        s.background->SetSprite(before);
        PrefManager::SetString(SaveKeys::SkinBackgroundId, "retired_skin");
        s.skins->Init();
        EXPECT_EQ(s.skins->SelectedSkinBackgroundId(), "retired_skin");
        EXPECT_EQ(s.background->sprite(), before);
        EXPECT_TRUE(s.UnlockedIds().empty()) << "a stored selection unlocks no default";
    }
}

TEST(SkinControllerInit, ADamagedUnlockRecordReadsAsEmptyAndStartUpCarriesOn) {
    SkinTestScene s;
    engine::LogCapture log;
    // The JSON breaks off after the comma, so parsing fails. The record then counts as empty, the
    // default is unlocked again, and the log names the damaged key.
    PrefManager::SetString(SaveKeys::BackgroundUnlocks, R"({"unlockedIds":["home",)");
    s.skins->Init();
    EXPECT_EQ(s.UnlockedIds(), std::vector<std::string>{"home"});
    EXPECT_EQ(s.background->sprite(), s.Get("home").image);
    EXPECT_TRUE(log.Contains("BackgroundUnlocks"));
}

// The price boundary is inclusive: 300 coins against a price of 300 leaves 0.
TEST(SkinControllerUnlock, ACoinSkinWithExactlyItsPriceLeavesNoCoinsAndIsSelected) {
    SkinTestScene s;
    s.skins->Init();
    s.t.dirtyReasons.clear();
    CoinManager::SetGoldCoin(300);
    EXPECT_TRUE(s.skins->TryUnlockAndSelect(s.Get("coins")));
    EXPECT_EQ(CoinManager::GoldCoin(), 0);
    EXPECT_TRUE(s.Unlocked("coins"));
    EXPECT_EQ(s.skins->SelectedSkinBackgroundId(), "coins");
    // Unlike the start-up default, a skin the player picks is written to the preferences.
    EXPECT_EQ(PrefManager::GetString(SaveKeys::SkinBackgroundId), "coins");
    EXPECT_EQ(s.background->sprite(), s.Get("coins").image);
    EXPECT_EQ(s.selections, (std::vector<std::pair<std::string, std::string>>{{"home", "coins"}}));
    // The order is pay, unlock, select. There is one "coins_changed", from the spending; setting
    // the balance for the test records none.
    EXPECT_EQ(s.t.dirtyReasons, (std::vector<std::string>{"coins_changed", "skin_unlock_changed", "skin_selection_changed"}));
    EXPECT_FALSE(UIController::IsPageDisplayed<ShopPopup>());

    // Choosing it again later costs nothing.
    s.skins->SelectBackground(s.Get("home"));
    // The balance is 0 here, so success shows that an unlocked skin is selected without looking at
    // its price.
    EXPECT_TRUE(s.skins->TryUnlockAndSelect(s.Get("coins")));
    EXPECT_EQ(CoinManager::GoldCoin(), 0);
}

// One coin short, 299 against 300, must leave the wallet, the record, the selection and the save
// requests untouched.
TEST(SkinControllerUnlock, ACoinSkinWithTooFewCoinsOpensTheShopAndChangesNothing) {
    SkinTestScene s;
    s.skins->Init();
    s.t.dirtyReasons.clear();
    CoinManager::SetGoldCoin(299);
    EXPECT_FALSE(s.skins->TryUnlockAndSelect(s.Get("coins")));
    EXPECT_EQ(CoinManager::GoldCoin(), 299);
    EXPECT_FALSE(s.Unlocked("coins"));
    EXPECT_EQ(s.skins->SelectedSkinBackgroundId(), "home");
    EXPECT_TRUE(s.selections.empty());
    EXPECT_TRUE(s.t.dirtyReasons.empty());
    EXPECT_TRUE(UIController::IsPageDisplayed<ShopPopup>());
}

// Level 9 fails and level 10 succeeds for "sea", so reaching the level itself is enough. The
// refused try at 9 must not leave anything behind that blocks the second one.
TEST(SkinControllerUnlock, ALevelSkinUnlocksOnlyOnceItsLevelIsReached) {
    SkinTestScene s;
    s.skins->Init();
    SkinTestScene::SetLevel(9);
    EXPECT_FALSE(s.skins->TryUnlockAndSelect(s.Get("sea")));
    EXPECT_FALSE(UIController::IsPageDisplayed<ShopPopup>()) << "only coin skins send the player to the shop";
    SkinTestScene::SetLevel(10);
    EXPECT_TRUE(s.skins->TryUnlockAndSelect(s.Get("sea")));
    EXPECT_EQ(s.UnlockedIds(), (std::vector<std::string>{"home", "sea"}));
}

// Level 20 is exactly the threshold of "hills", so it is included. The record grows in list order
// after the "home" that start-up put there.
TEST(SkinControllerUnlock, AutoUnlocksTakeEveryLevelSkinReachedAndNoCoinSkin) {
    SkinTestScene s;
    s.skins->Init();
    SkinTestScene::SetLevel(20);
    s.skins->UpdateAutoUnlocks();
    EXPECT_EQ(s.UnlockedIds(), (std::vector<std::string>{"home", "sea", "hills"}));
    EXPECT_EQ(s.skins->SelectedSkinBackgroundId(), "home") << "unlocking selects nothing";
}

TEST(SkinControllerUnlock, TheNewUnlockCheckAnnouncesOneReachedSkinAtATimeAndNothingAtLevelOne) {
    // At level 1 nothing is announced, even a locked level-1 skin.
    {
        // Init is left out on purpose: it would unlock "home" as the default, and the check below
        // could no longer tell that the call unlocked nothing.
        SkinTestScene s(BackgroundSkinDatabase{{Skin("first", UnlockType::LevelBased, 5), Skin("home", UnlockType::LevelBased, 1)}});
        SkinTestScene::SetLevel(1);
        EXPECT_EQ(s.skins->CheckForNewUnlockedSkin(), std::nullopt);
        EXPECT_FALSE(s.Unlocked("home"));
    }
    SkinTestScene s;
    s.skins->Init();
    // Level 25 reaches both "sea" and "hills" at once, while "home" was unlocked by Init and so is
    // not announced. A call also unlocks the skin it returns, which is how the next call moves on
    // to "hills" and the third finds nothing.
    SkinTestScene::SetLevel(25);
    std::optional<BackgroundSkinData> first = s.skins->CheckForNewUnlockedSkin();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, "sea");
    EXPECT_FALSE(s.Unlocked("hills")) << "the second skin waits for a later check";
    std::optional<BackgroundSkinData> second = s.skins->CheckForNewUnlockedSkin();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, "hills");
    EXPECT_EQ(s.skins->CheckForNewUnlockedSkin(), std::nullopt);
    EXPECT_FALSE(s.Unlocked("coins"));
}

// The background covers the whole camera view, centred on it, whatever the window's shape.
TEST(SkinControllerFit, TheBackgroundCoversTallAndWideWindows) {
    // The scale is the larger of view height / 16 and view width / 9. For 1600 x 600 the view is
    // 16 high and about 42.67 wide, which gives 1 against about 4.74, so the width wins.
    const struct {
        int width, height;
        float expectedScale;  // picture 9 x 16 units, view height 16
    } cases[] = {
        {540, 960, 1.0f},          // the reference screen: an exact fit
        {540, 1440, 1.0f},         // tall: the height decides, the sides overhang
        {1600, 600, 16 * (1600.0f / 600) / 9},  // wide: the width decides
    };
    for (const auto& c : cases) {
        SkinTestScene s;
        // The size is set before Init, so this covers the fit made at start-up with no resize
        // event.
        s.t.app.SetScreenSize(c.width, c.height);
        s.skins->Init();
        EXPECT_NEAR(s.background->transform().localScale().x, c.expectedScale, 1e-4) << c.width << "x" << c.height;
        EXPECT_EQ(s.background->transform().localScale().z, 1);
        const engine::Bounds drawn = s.background->bounds();
        // The orthographic size is half the view height, and the camera sits at x = y = 0, so the
        // view runs from minus to plus these halves.
        const float halfHeight = s.camera->orthographicSize(), halfWidth = halfHeight * s.camera->aspect();
        EXPECT_LE(drawn.min().x, -halfWidth + 1e-3f);
        EXPECT_GE(drawn.max().x, halfWidth - 1e-3f);
        EXPECT_LE(drawn.min().y, -halfHeight + 1e-3f);
        EXPECT_GE(drawn.max().y, halfHeight - 1e-3f);
    }
}

TEST(SkinControllerFit, FollowsScreenSizeChangesAndTheCameraZoom) {
    SkinTestScene s;
    s.skins->Init();
    s.t.app.SetScreenSize(1600, 600);
    // The test raises the event itself, and the new scale must be there without a frame step.
    ScreenResizeManager::OnScreenSizeChanged.Raise();
    EXPECT_NEAR(s.background->transform().localScale().x, 16 * (1600.0f / 600) / 9, 1e-4);
    s.t.app.SetScreenSize(540, 960);
    s.camera->SetOrthographicSize(12);  // a big board zooms out
    // No resize event is raised this time; the fit is checked after a frame. Size 12 makes the
    // view 24 high and 13.5 wide, and both 24 / 16 and 13.5 / 9 give 1.5.
    s.t.Step();
    EXPECT_NEAR(s.background->transform().localScale().x, 1.5f, 1e-4);
}

// CoverScale takes the view size and then the picture size, and answers 0 when either picture side
// is 0. FitBackground must not apply that 0, or the background would vanish.
TEST(SkinControllerFit, APictureWithoutSizeKeepsItsScale) {
    EXPECT_EQ(SkinController::CoverScale(9, 16, 0, 16), 0);
    EXPECT_EQ(SkinController::CoverScale(9, 16, 9, 0), 0);
    SkinTestScene s;
    s.skins->Init();
    // A scale of 2 differs from the fitted 1, so a refit that wrote anything would show.
    s.background->transform().SetLocalScale(2);
    s.background->SetSprite({});
    s.skins->FitBackground();
    EXPECT_EQ(s.background->transform().localScale().x, 2);
}

}  // namespace
}  // namespace KelvadoPuzzle

namespace KelvadoPuzzle {
namespace {

// The controller goes with the game scene (a sign-out reloads it); nothing may reach the old one.
TEST(SkinControllerInit, TheInstanceIsGoneWithItsObject) {
    testing::SkinTestScene s;
    s.skins->Init();
    engine::Destroy(s.skins->gameObject());
    // The instance is checked after a frame, once the destruction has been carried out.
    s.t.Step();
    EXPECT_EQ(SkinController::Instance.Get(), nullptr);
}

}  // namespace
}  // namespace KelvadoPuzzle
