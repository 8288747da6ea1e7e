#pragma once
// How rewards from the online layer reach this game's economy: coins through the coin wallet
// and boosters through the booster framework while a game scene is loaded, otherwise straight
// into the stored preferences (the game reads them when its scene loads); the no-ads flag is
// always stored.

#include "src/commerce/RewardGrantData.h"

namespace KelvadoPuzzle {

class KelvadoRewardAdapter : public Kelvado::OnlineSdk::IGameRewardAdapter {
public:
    // Grants every entry, in order; true when at least one was granted, after which the
    // preferences are saved and the game's UI redrawn.
    bool ApplyReward(const Kelvado::OnlineSdk::RewardGrantData& data) override;

    // Grants one item; false for an amount of 0 or less or an unknown id.
    static bool ApplyRewardItem(int itemId, int amount);
};

}  // namespace KelvadoPuzzle
