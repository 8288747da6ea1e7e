#include "src/scenes/boosters/BoosterGameSetup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiBuild.h"
#include "src/boosters/BoosterController.h"
#include "src/boosters/ui/BoosterPopups.h"
#include "src/puzzle/board/GameManager.h"
#include "src/scenes/boosters/BoosterIcons.h"
#include "src/scenes/boosters/BoosterTemplates.h"
#include "src/shell/pages/HomePanel.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/ui/ShellHooks.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {
namespace {

engine::Ref<BoosterUIController> gBar;                 // the bar of the current game scene
engine::Ref<engine::GameObject> gBlocker;             // its fly-in tap blocker
engine::Ref<engine::Transform> gHomeLevelButton;      // fly-in target on the home screen

// An icon that reached the home screen's level button bursts there.
void PlayHomeArrivalParticles() {
    if (HomePanel* home = UIController::GetPage<HomePanel>()) home->PlayLevelButtonParticles();
}

void CreateController() {
    engine::GameObject& object = engine::GameObject::Create("BoosterController");
    BoosterController& controller = object.AddComponent<BoosterController>();
    if (std::optional<BoosterDatabase> database = BoosterDatabase::Load()) controller.database = *database;
    AttachBoosterIcons(controller.database);
    controller.blockRayCast = gBlocker;
    controller.homeLevelButton = gHomeLevelButton;
    controller.playHomeArrivalParticles = PlayHomeArrivalParticles;
    controller.openShopFromPurchase = [] {
        UIController::HidePage<BoosterPurchasePopup>([] { UIController::ShowPageByClassName("ShopPopup"); });
    };
    controller.Init(gBar.Get());
}

}  // namespace

void InstallBoosterGame(engine::App& app) {
    BoosterController::Install(app, [] { CreateController(); });
    ShellHooks::setRaycastBlocker = [](bool active) {
        if (BoosterController::Instance) BoosterController::Instance->SetRaycastBlocker(active);
    };
    ShellHooks::deselectBooster = [] {
        if (BoosterController::Instance) BoosterController::Instance->DeselectBooster();
    };
    BoosterScreenHooks::showGuidePopup = [](const std::shared_ptr<BoosterSettings>& settings) {
        UIController::ShowPage<BoosterGuidePopUp>(settings);
    };
    // The home screen's arrival offers the boosters that unlock on the level reached.
    HomePanel::hasUnlockableBoosters = [] { return gBar && gBar->HasUnlockableBoosters(); };
    HomePanel::openUnlockBoosterPopup = [] {
        if (gBar) gBar->UnlockBoosters();
    };
    LevelPanel::onBoosterBarShown = [](LevelPanel&, bool shown) {
        if (!gBar) return;
        if (shown) gBar->Show();
        else gBar->Hide();
    };
}

void BuildBoosterScreens(engine::Transform& controller, LevelPanel& levelPanel) {
    BuildBoosterPages(controller);
    gBar = &BuildBoosterBar(levelPanel.transform());
    engine::RectTransform& blocker = engine::ui::CreateStretched("BoosterRaycastBlocker", controller);
    engine::ui::AddSortingCanvas(blocker.gameObject(), 50);
    engine::UIImage& image = engine::ui::CreateImage("Blocker", blocker, engine::Color(0, 0, 0, 0));
    engine::ui::Rect(image).Stretch();
    blocker.gameObject().SetActive(false);
    gBlocker = &blocker.gameObject();
    gHomeLevelButton = controller.Find("HomePanel/LevelButton");
    if (BoosterController* booster = BoosterController::Instance.Get()) {
        booster->blockRayCast = gBlocker;
        booster->homeLevelButton = gHomeLevelButton;
        booster->playHomeArrivalParticles = PlayHomeArrivalParticles;
        BoosterController::BoosterUIController = gBar.Get();
        gBar->Initialise(*booster);
    } else {
        CreateController();
    }
}

}  // namespace KelvadoPuzzle
