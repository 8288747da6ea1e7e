/*
 * Keeps the coin balance and the pending coins in saved preferences and tells listeners when the
 * balance changes. An animated credit only raises the start event; the coins then move from
 * pending to the balance one at a time as they land, and finishing moves whatever is left. With 10
 * pending and 4 landed, finishing adds the other 6.
 */
#include "src/progression/coins/CoinManager.h"

#include <cstdint>

#include "engine/util/Numbers.h"
#include "src/progression/save/CloudSaveSink.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveDefaults.h"
#include "src/progression/save/SaveKeys.h"

namespace KelvadoPuzzle {

int CoinManager::GoldCoin() { return PrefManager::GetInt(SaveKeys::GoldCoin, SaveDefaults::Current().coins); }

void CoinManager::SetGoldCoin(int value) {
    // Saved before the raise, so a listener that reads GoldCoin gets the new value.
    PrefManager::SetInt(SaveKeys::GoldCoin, value);
    UpdateCoin.Raise();
}

int CoinManager::PendingCoinAddition() { return PrefManager::GetInt(SaveKeys::PendingCoinAddition, 0); }

void CoinManager::SetPendingCoinAddition(int value) { PrefManager::SetInt(SaveKeys::PendingCoinAddition, value); }

bool CoinManager::IsEnoughCoin(int payCoin) { return GoldCoin() >= payCoin; }

void CoinManager::AddCoins(int amount) {
    SetGoldCoin(engine::SaturatingAdd(GoldCoin(), amount));
    MarkCloudSaveDirty("coins_changed");
}

void CoinManager::SubtractCoins(int amount) {
    // The 64-bit difference cannot overflow before it is clamped. A balance of 30 less 50 is
    // stored as -20.
    SetGoldCoin(engine::SaturateToInt32(std::int64_t{GoldCoin()} - amount));
    MarkCloudSaveDirty("coins_changed");
}

void CoinManager::AddPendingCoins(int amount) {
    SetPendingCoinAddition(engine::SaturatingAdd(PendingCoinAddition(), amount));
}

// With `animate` set, nothing is credited here and pending is not raised either: FinishAnimation
// pays out only what AddPendingCoins has recorded.
void CoinManager::AddCoinsAnim(int amount, bool animate) {
    if (!animate) {
        SetGoldCoin(engine::SaturatingAdd(GoldCoin(), amount));
        return;
    }
    // Set first: a listener may finish the fly-in before the raise returns.
    _isAnimating = true;
    OnStartCoinAnimation.Raise(amount);
}

void CoinManager::OnCoinReach() {
    if (int pending = PendingCoinAddition(); pending > 0) SetPendingCoinAddition(pending - 1);
    SetGoldCoin(engine::SaturatingAdd(GoldCoin(), 1));
}

void CoinManager::FinishAnimation() {
    if (int pending = PendingCoinAddition(); pending > 0) {
        SetGoldCoin(engine::SaturatingAdd(GoldCoin(), pending));
        SetPendingCoinAddition(0);
    }
    // Cleared before the raise, so listeners of the finished event already see IsAnimating as
    // false.
    _isAnimating = false;
    OnCoinAnimationFinished.Raise();
}

// The saved balance and pending coins are left as they are.
void CoinManager::Reset() {
    _isAnimating = false;
    OnStartCoinAnimation.Clear();
    OnCoinAnimationFinished.Clear();
    UpdateCoin.Clear();
}

}  // namespace KelvadoPuzzle
