#pragma once
// The code-built booster screens: the bar at the bottom of the level screen with its button
// template, and the guide, purchase and unlock popups as pages of the UI controller.

#include "engine/core/Transform.h"
#include "src/boosters/ui/BoosterUIController.h"

namespace KelvadoPuzzle {

// The bar inside the level screen's rectangle.
BoosterUIController& BuildBoosterBar(engine::Transform& levelPanel);
// One bar button for a booster, under the bar's container.
BoosterUIBehavior& BuildBoosterButton(engine::Transform& container, const BoosterSettings& settings);
// The three popups, as direct children of the UI controller's object.
void BuildBoosterPages(engine::Transform& controller);

}  // namespace KelvadoPuzzle
