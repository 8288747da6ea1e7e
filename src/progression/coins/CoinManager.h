#pragma once
// The coin wallet: the balance and the coins earned but not yet flown into it (both saved),
// and the coin-by-coin fly-in protocol with the coin counter. Every write of the balance
// raises UpdateCoin. Additions saturate at the 32-bit limits; subtractions are not clamped at
// zero (callers check IsEnoughCoin first). Main thread only.

#include "engine/core/Event.h"

namespace KelvadoPuzzle {

class CoinManager {
public:
    static inline engine::Event<int> OnStartCoinAnimation;
    static inline engine::Event<> OnCoinAnimationFinished;
    static inline engine::Event<> UpdateCoin;

    // "GoldCoin"; a missing key reads as the game settings' starting coins.
    static int GoldCoin();
    static void SetGoldCoin(int value);
    // "PendingCoinAddition"; default 0.
    static int PendingCoinAddition();
    static void SetPendingCoinAddition(int value);
    static bool IsAnimating() { return _isAnimating; }

    static bool IsEnoughCoin(int payCoin);
    static void AddCoins(int amount);       // marks the cloud copy "coins_changed"
    static void SubtractCoins(int amount);  // marks the cloud copy "coins_changed"
    static void AddPendingCoins(int amount);
    static void AddCoinsAnim(int amount, bool animate);
    static void OnCoinReach();
    static void FinishAnimation();
    static void ForceFinishAnimation() { FinishAnimation(); }

    // Forgets the transient state and every subscription (tests, full restart).
    static void Reset();

private:
    static inline bool _isAnimating = false;
};

}  // namespace KelvadoPuzzle
