/*
 * Ties the booster bar to the page's show and hide calls; without a booster service that step is
 * skipped, and the hide callback runs at once either way, not waiting for the bar.
 */
#include "src/shell/pages/LevelPanel.h"

#include "engine/core/App.h"
#include "src/shell/ui/IBoosterScreen.h"

namespace KelvadoPuzzle {

void LevelPanel::PlayShowAnimation() {
    if (IBoosterScreen* boosters = engine::UseService<IBoosterScreen>()) boosters->ShowBoosterBar(true);
}

void LevelPanel::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    if (IBoosterScreen* boosters = engine::UseService<IBoosterScreen>()) boosters->ShowBoosterBar(false);
    if (onAnimationComplete) onAnimationComplete();
}

}  // namespace KelvadoPuzzle
