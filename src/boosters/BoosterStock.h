#pragma once
// The booster stock as store rewards reach it: grants go through the running booster
// controller (unlocking and telling the cloud save), and the reward lines show the registered
// boosters' icons. Registered on the App by the game scene's set-up.

#include "src/progression/coins/BoosterReward.h"

namespace KelvadoPuzzle {

class BoosterStock final : public IBoosterStock {
public:
    bool IncrementBooster(BoosterType type, int count) override;
    std::optional<engine::Sprite> BoosterIcon(BoosterType type) override;
};

}  // namespace KelvadoPuzzle
