/*
 * Links the screens to the booster controller and the bar through one service object. Register
 * publishes it under its own type and three interfaces, and CreateController builds the controller
 * from the loaded database. The interface calls look up the controller or bar at the moment of the
 * call, so they follow whichever exists then. WireController copies the scene references, so it
 * has to run again once they are filled.
 */
#include "src/scenes/boosters/BoosterScreens.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "src/boosters/BoosterController.h"
#include "src/boosters/BoosterStock.h"
#include "src/boosters/ui/BoosterPopups.h"
#include "src/scenes/boosters/BoosterIcons.h"
#include "src/shell/pages/HomePanel.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {
namespace {

// An icon that reached the home screen's level button bursts there.
void PlayHomeArrivalParticles() {
    if (HomePanel* home = UIController::GetPage<HomePanel>()) home->PlayLevelButtonParticles();
}

}  // namespace

// The four entries share one instance, so references set through one are seen by all; the stock is
// a separate object.
BoosterScreens& BoosterScreens::Register(engine::App& app) {
    auto screens = std::make_shared<BoosterScreens>();
    app.SetService<BoosterScreens>(screens);
    app.SetService<IBoosterScreen>(screens);
    app.SetService<IBoosterGuide>(screens);
    app.SetService<IRecolorOffer>(screens);
    app.SetService<IBoosterStock>(std::make_shared<BoosterStock>());
    return *screens;
}

BoosterScreens* BoosterScreens::Current() { return engine::UseService<BoosterScreens>(); }

void BoosterScreens::CreateController() {
    engine::GameObject& object = engine::GameObject::Create("BoosterController");
    BoosterController& controller = object.AddComponent<BoosterController>();
    // Without a loadable database the controller keeps its default one; the icons are attached to
    // whichever it holds.
    if (std::optional<BoosterDatabase> database = BoosterDatabase::Load()) controller.database = *database;
    AttachBoosterIcons(controller.database);
    WireController(controller);
    controller.openShopFromPurchase = [] {
        // The shop is opened from the hide callback, not alongside the call that closes the
        // purchase popup.
        UIController::HidePage<BoosterPurchasePopup>([] { UIController::ShowPageByClassName("ShopPopup"); });
    };
    // Init comes last, after database, icons and wiring are in place; the bar may still be null
    // here.
    controller.Init(bar.Get());
}

void BoosterScreens::WireController(BoosterController& controller) {
    controller.blockRayCast = blocker;
    controller.homeLevelButton = homeLevelButton;
    controller.playHomeArrivalParticles = PlayHomeArrivalParticles;
}

void BoosterScreens::SetRaycastBlocker(bool active) {
    if (BoosterController::Instance) BoosterController::Instance->SetRaycastBlocker(active);
}

void BoosterScreens::DeselectBooster() {
    if (BoosterController::Instance) BoosterController::Instance->DeselectBooster();
}

void BoosterScreens::ShowBoosterBar(bool shown) {
    if (!bar) return;
    if (shown) bar->Show();
    else bar->Hide();
}

// The home screen's arrival offers the boosters that unlock on the level reached.
bool BoosterScreens::HasUnlockableBoosters() { return bar && bar->HasUnlockableBoosters(); }

void BoosterScreens::OpenUnlockBoosterPopup() {
    if (bar) bar->UnlockBoosters();
}

void BoosterScreens::ShowGuidePopup(const std::shared_ptr<BoosterSettings>& settings) {
    UIController::ShowPage<BoosterGuidePopUp>(settings);
}

std::optional<engine::Sprite> BoosterScreens::RecolorBoosterIcon() {
    std::shared_ptr<BoosterSettings> settings = BoosterController::GetBoosterSettings(BoosterType::Recolor);
    if (!settings) return std::nullopt;
    return settings->Icon();
}

// The behaviour is called directly with a null element, since no tap picked one; a missing
// behaviour is only logged.
void BoosterScreens::RecolorBoard() {
    if (BoosterBehavior* recolor = BoosterController::GetBoosterBehavior(BoosterType::Recolor))
        recolor->ApplyToElement(nullptr);
    else
        engine::Log::Error("[Continue Popup]: the recolor booster is not registered; the board is not recoloured");
}

}  // namespace KelvadoPuzzle
