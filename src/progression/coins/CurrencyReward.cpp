/*
 * Shows a reward line's coin amount through its text pattern and credits that amount, times the
 * quantity, to CoinManager.
 */
#include "src/progression/coins/CurrencyReward.h"

#include <cstdint>

#include "engine/core/Format.h"
#include "engine/util/Numbers.h"
#include "src/progression/coins/CoinManager.h"

namespace KelvadoPuzzle {

void CurrencyReward::Init() {
    if (!amountText) return;
    amountText->SetText(engine::Format(textFormating.empty() ? std::string("{0}") : textFormating, amount));
}

void CurrencyReward::ApplyReward(int quantity) {
    // Multiplied in 64 bits, so a large product saturates instead of overflowing int.
    CoinManager::AddCoins(engine::SaturateToInt32(std::int64_t{quantity} * amount));
}

}  // namespace KelvadoPuzzle
