/*
 * Builds a complete scene in the constructor and leaves it one step short of running: the test
 * calls skins->Init() itself, after it has set preferences, screen size or level. The page
 * registry, the back history and the selection event are static, so the constructor clears them
 * before building and the destructor clears the registry and the event again; otherwise pages and
 * listeners would leak from one test into the next. Selection changes are collected in a list
 * through a subscription that lives as long as the scene.
 */
#pragma once
// A small world for the skin tests: the progression test App, a board camera, the background
// renderer and a skin controller with a hand-made list (a default, two level skins, a coin
// skin), a page controller with a stand-in shop popup, and helpers for the level and coins.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "src/progression/skins/SkinController.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/UIController.h"
#include "tests/unit/progression/lives/ProgressionTestApp.h"

namespace KelvadoPuzzle {

// Stands in for the store's popup.
class ShopPopup : public UIPage {
public:
    void Init() override {}
    void PlayShowAnimation() override {}
    // Calling done at once finishes the hide within the same call, so tests need no frames for
    // this page's animation.
    void PlayHideAnimation(std::function<void()> done) override { done(); }
};

// A page below the popups in the history, as the home screen is in the game.
class HomeStandIn : public UIPage {
public:
    void Init() override {}
    void PlayShowAnimation() override {}
    void PlayHideAnimation(std::function<void()> done) override { done(); }
};

namespace testing {

// The height is worked out in whole numbers, multiplying first: 90 * 16 / 9 = 160. A width that is
// not a multiple of 9 is rounded down and gives a slightly different shape. The fit tests count
// the default picture as 9 x 16 units.
inline BackgroundSkinData Skin(std::string id, UnlockType type, int value, int pictureSize = 90) {
    BackgroundSkinData skin;
    skin.id = std::move(id);
    skin.unlockType = type;
    skin.unlockValue = value;
    skin.image = engine::ProceduralSprites::RoundedRect(pictureSize, pictureSize * 16 / 9, 0, {}, 10);
    return skin;
}

// The coin skin comes first on purpose to the default rule: "home" is chosen for its level, not
// for its place. Tests rely on this order and on the values 300, 1, 10 and 20.
inline BackgroundSkinDatabase SmallDatabase() {
    return {{Skin("coins", UnlockType::CoinBased, 300), Skin("home", UnlockType::LevelBased, 1),
             Skin("sea", UnlockType::LevelBased, 10), Skin("hills", UnlockType::LevelBased, 20)}};
}

// The raw pointers refer to components owned by the app's scene. The app is declared first and so
// destroyed last, and the subscription is declared last and so ends first. Its callback holds this
// scene's address, so a scene must stay where it was built.
struct SkinTestScene {
    ProgressionTestApp t;
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* background = nullptr;
    SkinController* skins = nullptr;
    // Pairs of old id and new id, in the order the changes were raised.
    std::vector<std::pair<std::string, std::string>> selections;
    engine::ScopedConnection selectionLog;

    explicit SkinTestScene(BackgroundSkinDatabase database = SmallDatabase()) {
        UIController::ClearRegistry();
        BackHandler::ClearRecentScreens();
        SkinController::OnSelectionChanged.Clear();
        engine::App::BuildScope build(t.app);
        auto& cam = engine::GameObject::Create("BoardCamera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<engine::Camera>();
        // Half the view height, so the camera shows 16 units, the height of the default test
        // picture.
        camera->SetOrthographicSize(8);
        background = &engine::GameObject::Create("Background").AddComponent<engine::SpriteRenderer>();
        background->transform().SetPosition({0, 0, 40});
        skins = &engine::GameObject::Create("GameManager").AddComponent<SkinController>();
        skins->backgroundSkinDatabase = std::move(database);
        skins->backgroundRenderer = background;

        auto& pages = engine::GameObject::CreateWith<engine::RectTransform>("Pages");
        auto& controller = pages.AddComponent<UIController>();
        auto& shop = engine::GameObject::CreateWith<engine::RectTransform>("ShopPopup", &pages.transform());
        shop.AddComponent<ShopPopup>();
        shop.SetActive(false);
        auto& home = engine::GameObject::CreateWith<engine::RectTransform>("Home", &pages.transform());
        home.AddComponent<HomeStandIn>();
        home.SetActive(false);
        // Runs once both pages are in place and inactive. A fixture that adds a page later has to
        // call Init again.
        controller.Init();
        selectionLog = SkinController::OnSelectionChanged.Subscribe(
            [this](const std::string& oldId, const std::string& newId) { selections.emplace_back(oldId, newId); });
    }
    ~SkinTestScene() {
        UIController::ClearRegistry();
        SkinController::OnSelectionChanged.Clear();
    }

    // Writes only the stored level; skins that this level reaches stay locked until the controller
    // is asked to check.
    static void SetLevel(int level) { PrefManager::SetInt(SaveKeys::LevelIndex, level); }
    // The id must be in the list, because the result of Find is dereferenced directly. The
    // reference points into the controller's database and ends when that list is replaced.
    const BackgroundSkinData& Get(const std::string& id) const { return *skins->backgroundSkinDatabase.Find(id); }
    bool Unlocked(const std::string& id) const { return skins->IsUnlocked(Get(id)); }
    std::vector<std::string> UnlockedIds() const { return skins->UnlockSave().unlockedIds; }
};

}  // namespace testing
}  // namespace KelvadoPuzzle
