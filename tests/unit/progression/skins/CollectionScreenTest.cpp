/*
 * Drives the skin collection page and the skin-unlocked popup through their real buttons and reads
 * the result back from labels, icons and sprites. Each fixture adds its page under the "Pages"
 * object of a SkinTestScene, wires the parts by hand, and runs the page controller's Init again,
 * since the scene's own Init ran before the page existed. After that the skin controller starts
 * up, and the tests show pages through UIController and step frames. Pressing a button then flows
 * through the page into the skin controller, whose selection, coin and save effects are checked
 * through the shared scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "src/progression/skins/CollectionPanel.h"
#include "src/progression/skins/SkinItem.h"
#include "src/progression/skins/SkinItemsGrid.h"
#include "src/progression/skins/SkinUnlockedPopup.h"
#include "tests/unit/progression/skins/SkinTestScene.h"

namespace KelvadoPuzzle {
namespace {

using testing::SkinTestScene;

// The object is created with a RectTransform and belongs to the scene under its parent, so the
// reference lasts only as long as that parent does.
engine::GameObject& Child(const char* name, engine::Transform& parent) {
    return engine::GameObject::CreateWith<engine::RectTransform>(name, &parent);
}

// The smallest item that has every part the item drives.
engine::GameObject& BuildItem(engine::Transform* parent) {
    engine::GameObject& root = engine::GameObject::CreateWith<engine::RectTransform>("SkinItem", parent);
    SkinItem& item = root.AddComponent<SkinItem>();
    item.itemClick = &root.AddComponent<engine::Button>();
    item.backgroundImage = &Child("Picture", root.transform()).AddComponent<engine::UIImage>();
    item.lockIcon = &Child("Lock", root.transform());
    item.overlay = &Child("Overlay", root.transform());
    item.selectionIcon = &Child("Selected", root.transform());
    engine::GameObject& coinBox = Child("CoinBox", root.transform());
    item.coinBox = &coinBox;
    item.coinText = &Child("CoinText", coinBox.transform()).AddComponent<engine::Text>();
    item.levelText = &Child("LevelText", root.transform()).AddComponent<engine::Text>();
    // The animation is bound to the root transform, so a bounce moves the whole card with its
    // icons and labels.
    item.anim = ScaleAnimation(&root.transform());
    return root;
}

// View fills this by position, so the field order here must match the order of its initializer
// list. It holds copies, so a view stays readable after the item it came from is replaced.
struct ItemView {
    std::string id;
    bool locked, overlay, selected, levelShown, coinShown;
    std::string levelText, coinText;
};

class CollectionScreenTest : public ::testing::Test {
protected:
    SkinTestScene s;
    CollectionPanel* panel = nullptr;
    engine::Transform* content = nullptr;
    engine::Text* balance = nullptr;

    // The page must be complete and inactive before the controller's Init runs, and the build
    // scope must end before the skin controller starts. With nothing stored, that start-up selects
    // "home", which the tests take as their starting point.
    void SetUp() override {
        {
            engine::App::BuildScope build(s.t.app);
            engine::GameObject* pages = engine::GameObject::Find("Pages");
            engine::GameObject& page = Child("CollectionPanel", pages->transform());
            panel = &page.AddComponent<CollectionPanel>();
            content = &Child("Content", page.transform()).transform();
            auto& grid = page.AddComponent<SkinItemsGrid>();
            grid.contentParent = content;
            // The grid calls this builder with a parent for an item it needs, so the test needs no
            // prefab asset.
            grid.backgroundItemTemplate = engine::Template{"SkinItem", [](engine::Transform* p) -> engine::GameObject& {
                                                               return BuildItem(p);
                                                           }};
            panel->skinItemsGrid = &grid;
            balance = &Child("Coins", page.transform()).AddComponent<engine::Text>();
            panel->coinText = balance;
            page.SetActive(false);
            pages->GetComponent<UIController>()->Init();
        }
        s.skins->Init();
    }

    // Items come back in child order, which the tests index as the list order: 0 coins, 1 home, 2
    // sea, 3 hills. Inactive children and those waiting to be destroyed are skipped, or a rebuilt
    // grid would count its old items as well.
    std::vector<SkinItem*> Items() const {
        std::vector<SkinItem*> items;
        for (engine::Transform* child : content->children())
            if (child->gameObject().activeSelf() && !child->gameObject().IsDestroyPending())
                items.push_back(child->gameObject().GetComponent<SkinItem>());
        return items;
    }
    static ItemView View(const SkinItem& item) {
        return {item.skinData.id,           item.lockIcon->activeSelf(),  item.overlay->activeSelf(),
                item.selectionIcon->activeSelf(), item.levelText->gameObject().activeSelf(), item.coinBox->activeSelf(),
                item.levelText->text(),     item.coinText->text()};
    }
    // Returning every marked id, not just the first, lets a comparison with one id catch both a
    // missing mark and a second one left behind.
    std::vector<std::string> Selected() const {
        std::vector<std::string> ids;
        for (SkinItem* item : Items())
            if (item->selectionIcon->activeSelf()) ids.push_back(item->skinData.id);
        return ids;
    }
    void Show() {
        UIController::ShowPage<CollectionPanel>();
        s.t.Step();
    }
};

TEST_F(CollectionScreenTest, ShowingItUnlocksReachedSkinsAndListsEveryOneWithItsPriceAndMarks) {
    // Level 12 lies between sea at 10 and hills at 20. It is set after start-up, so sea is reached
    // but not yet in the unlock record when the page opens.
    SkinTestScene::SetLevel(12);
    CoinManager::SetGoldCoin(120);
    Show();
    std::vector<SkinItem*> items = Items();
    ASSERT_EQ(items.size(), 4u);
    const ItemView coins = View(*items[0]), home = View(*items[1]), sea = View(*items[2]), hills = View(*items[3]);
    EXPECT_EQ(coins.id, "coins");
    EXPECT_TRUE(coins.locked && coins.overlay && coins.coinShown && !coins.levelShown && !coins.selected);
    EXPECT_EQ(coins.coinText, "300");
    EXPECT_TRUE(!home.locked && !home.overlay && home.selected && home.levelShown && !home.coinShown);
    EXPECT_EQ(home.levelText, "Level 1");
    EXPECT_FALSE(sea.locked) << "reached while away: unlocked on show";
    EXPECT_EQ(sea.levelText, "Level 10");
    EXPECT_TRUE(hills.locked && hills.overlay);
    EXPECT_EQ(items[2]->backgroundImage->sprite(), s.Get("sea").image);

    EXPECT_EQ(balance->text(), "120");
    // No frame is stepped before the next check, so the label has to change within the AddCoins
    // call: 120 + 5 = 125.
    CoinManager::AddCoins(5);
    EXPECT_EQ(balance->text(), "125");
    UIController::HidePage<CollectionPanel>();
    s.t.Step();
    // The wallet now holds 130 while the label must stay at 125.
    CoinManager::AddCoins(5);
    EXPECT_EQ(balance->text(), "125") << "the hidden page no longer follows the wallet";

    Show();
    EXPECT_EQ(Items().size(), 4u) << "a rebuild replaces the items";
}

TEST_F(CollectionScreenTest, BuyingASkinWithExactlyItsPriceMovesTheMarkOnEveryItem) {
    CoinManager::SetGoldCoin(300);
    Show();
    // Items are fetched anew for each check, so the test does not depend on whether a purchase
    // refreshes the cards or replaces them.
    Items()[0]->itemClick->Press();
    EXPECT_EQ(CoinManager::GoldCoin(), 0);
    EXPECT_EQ(Selected(), std::vector<std::string>{"coins"});
    EXPECT_FALSE(View(*Items()[0]).locked);
    EXPECT_TRUE(Items()[0]->anim.tween().IsActive()) << "the tap bounces the card";

    // Too few coins for nothing: tapping a locked level skin changes nothing either.
    Items()[3]->itemClick->Press();
    EXPECT_EQ(Selected(), std::vector<std::string>{"coins"});
}

TEST_F(CollectionScreenTest, TappingTheSelectedSkinOnlyBounces) {
    Show();
    // Start-up has already recorded the unlock of the default skin; clearing it makes the final
    // emptiness check speak for the tap alone.
    s.t.dirtyReasons.clear();
    SkinItem* home = Items()[1];
    home->itemClick->Press();
    EXPECT_TRUE(home->anim.tween().IsActive());
    EXPECT_TRUE(s.selections.empty());
    EXPECT_TRUE(s.t.dirtyReasons.empty());
}

class SkinUnlockedPopupTest : public ::testing::Test {
protected:
    SkinTestScene s;
    SkinUnlockedPopup* popup = nullptr;
    int closed = 0;
    // Declared after the scene and the counter, so it is destroyed first and its callback cannot
    // run against a counter or popup that is gone.
    engine::ScopedConnection closedLog;

    void SetUp() override {
        {
            engine::App::BuildScope build(s.t.app);
            engine::GameObject* pages = engine::GameObject::Find("Pages");
            engine::GameObject& page = Child("SkinUnlockedPopup", pages->transform());
            popup = &page.AddComponent<SkinUnlockedPopup>();
            popup->unlockedImage = &Child("Image", page.transform()).AddComponent<engine::UIImage>();
            popup->onApply = &Child("Apply", page.transform()).AddComponent<engine::Button>();
            popup->onClose = &Child("Close", page.transform()).AddComponent<engine::Button>();
            popup->onBack = &Child("Back", page.transform()).AddComponent<engine::Button>();
            popup->animPopup = ScaleAnimation(&page.transform());
            page.SetActive(false);
            pages->GetComponent<UIController>()->Init();
        }
        s.skins->Init();
        closedLog = popup->OnPopupClosed.Subscribe([this] { ++closed; });
        // The home page goes first so that the back history has an entry below the popup; the
        // apply test expects exactly that entry to remain.
        UIController::ShowPage<HomeStandIn>();
        // The skin passed here is the one the popup pictures and applies; "sea" differs from the
        // default "home", so a selection change is visible.
        UIController::ShowPage<SkinUnlockedPopup>(s.Get("sea"));
        s.t.Step(10);
    }
};

TEST_F(SkinUnlockedPopupTest, ApplySelectsTheSkinAndClosesThePopup) {
    EXPECT_EQ(popup->unlockedImage->sprite(), s.Get("sea").image);
    popup->onApply->Press();
    s.t.Step(10);
    EXPECT_EQ(s.skins->SelectedSkinBackgroundId(), "sea");
    EXPECT_EQ(s.background->sprite(), s.Get("sea").image);
    EXPECT_FALSE(UIController::IsPageDisplayed<SkinUnlockedPopup>());
    EXPECT_EQ(BackHandler::RecentScreen.size(), 1u) << "only the home screen is left";
    EXPECT_EQ(closed, 1);
}

// Closing raises the same closed signal once, as applying does, but "home" must still be selected
// afterwards.
TEST_F(SkinUnlockedPopupTest, CloseLeavesTheSelectionAsItWas) {
    popup->onClose->Press();
    s.t.Step(10);
    EXPECT_EQ(s.skins->SelectedSkinBackgroundId(), "home");
    EXPECT_FALSE(UIController::IsPageDisplayed<SkinUnlockedPopup>());
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace KelvadoPuzzle
