#pragma once
// Puts the boosters into the game scene: the framework on the board's seams (the undo log, the
// booster controller created with the game manager, taps routed to the selected booster), the
// boosters as the screens and rewards reach them (registered on the App), and the bar and
// popups of the level screen.

#include "engine/core/Transform.h"

namespace engine {
class App;
}

namespace KelvadoPuzzle {

class LevelPanel;

// Before the board objects are built, so the game manager's creation makes the controller.
void InstallBoosterGame(engine::App& app);
// After the pages are built: the bar inside the level screen, the popups under the controller
// object and the full-screen tap blocker of the fly-ins.
void BuildBoosterScreens(engine::Transform& controller, LevelPanel& levelPanel);

}  // namespace KelvadoPuzzle
