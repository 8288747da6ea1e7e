/*
 * Joins the booster controller to the screens object in two stages. The install step hands over a
 * callback that creates the controller on demand, and registers a new BoosterScreens. The build
 * step fills that object with the bar, the tap blocker and the level button, then passes them to
 * the controller.
 */
#include "src/scenes/boosters/BoosterGameSetup.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiBuild.h"
#include "src/boosters/BoosterController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/scenes/boosters/BoosterScreens.h"
#include "src/scenes/boosters/BoosterTemplates.h"
#include "src/shell/pages/LevelPanel.h"

namespace KelvadoPuzzle {
namespace {

void CreateController() {
    if (BoosterScreens* screens = BoosterScreens::Current()) screens->CreateController();
}

}  // namespace

void InstallBoosterGame(engine::App& app) {
    BoosterController::Install(app, [] { CreateController(); });
    BoosterScreens::Register(app);
}

void BuildBoosterScreens(engine::Transform& controller, LevelPanel& levelPanel) {
    BoosterScreens* screens = BoosterScreens::Current();
    if (!screens) return;
    BuildBoosterPages(controller);
    screens->bar = &BuildBoosterBar(levelPanel.transform());
    engine::RectTransform& blocker = engine::ui::CreateStretched("BoosterRaycastBlocker", controller);
    engine::ui::AddSortingCanvas(blocker.gameObject(), 50);
    engine::UIImage& image = engine::ui::CreateImage("Blocker", blocker, engine::Color(0, 0, 0, 0));
    engine::ui::Rect(image).Stretch();
    // Starts inactive, so the invisible full-screen image takes no taps until it is switched on.
    blocker.gameObject().SetActive(false);
    screens->blocker = &blocker.gameObject();
    screens->homeLevelButton = controller.Find("HomePanel/LevelButton");
    // A controller that already exists may have been wired before these references were filled, so
    // it is wired again and given the bar; otherwise creation does both.
    if (BoosterController* booster = BoosterController::Instance.Get()) {
        screens->WireController(*booster);
        BoosterController::BoosterUIController = screens->bar.Get();
        screens->bar->Initialise(*booster);
    } else {
        screens->CreateController();
    }
}

}  // namespace KelvadoPuzzle
