/*
 * Passes reward grants and icon lookups to the booster registry while a controller instance
 * exists; without one, a grant returns false and an icon lookup comes back empty.
 */
#include "src/boosters/BoosterStock.h"

#include "src/boosters/BoosterController.h"

namespace KelvadoPuzzle {

bool BoosterStock::IncrementBooster(BoosterType type, int count) {
    if (!BoosterController::Instance) return false;
    BoosterController::IncrementBooster(type, count);
    return true;
}

std::optional<engine::Sprite> BoosterStock::BoosterIcon(BoosterType type) {
    if (!BoosterController::Instance) return std::nullopt;
    std::shared_ptr<BoosterSettings> settings = BoosterController::GetBoosterSettings(type);
    if (!settings) return std::nullopt;
    return settings->icon;
}

}  // namespace KelvadoPuzzle
