#pragma once
// The common reward record (client item id to amount, in the order the items were first
// added) and the interface through which rewards reach the game's economy. The online layer
// never touches coins, boosters or flags itself: the game registers its adapter.

#include "engine/util/OrderedMap.h"

namespace Kelvado::OnlineSdk {

class RewardGrantData {
public:
    engine::OrderedMap<int, int> ItemCounts;

    // Adds to the item's total; an amount of 0 or less is ignored.
    void AddItem(int itemId, int amount) {
        if (amount <= 0) return;
        ItemCounts[itemId] += amount;
    }
    bool HasAnyReward() const { return !ItemCounts.empty(); }
};

class IGameRewardAdapter {
public:
    virtual ~IGameRewardAdapter() = default;
    // Grants every item it can; true when anything was granted.
    virtual bool ApplyReward(const RewardGrantData& data) = 0;
};

}  // namespace Kelvado::OnlineSdk
