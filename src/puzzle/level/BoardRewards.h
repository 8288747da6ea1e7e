#pragma once
// What a won level gives through the progression layer: the life spent on it back, and coins
// that fly into the counter on the home screen. The composition root registers it.

namespace KelvadoPuzzle {

class IBoardRewards {
public:
    virtual ~IBoardRewards() = default;
    virtual void AddLife(int amount) = 0;          // LivesSystem.AddLife
    virtual void AddPendingCoins(int amount) = 0;  // CoinManager.PendingCoinAddition += amount
};

}  // namespace KelvadoPuzzle
