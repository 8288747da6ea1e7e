#include "src/scenes/commerce/KelvadoRewardAdapter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "src/boosters/BoosterController.h"
#include "src/commerce/KelvadoRewardCatalog.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/save/BoosterType.h"
#include "src/progression/save/PrefManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/scenes/commerce/KelvadoPurchaseSuccessUiBridge.h"

namespace KelvadoPuzzle {
namespace {

using Kelvado::OnlineSdk::KelvadoRewardCatalog;

// Stored counts saturate instead of wrapping, as the wallet's own additions do.
int SaturatingAdd(int stored, int amount) {
    std::int64_t sum = static_cast<std::int64_t>(stored) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void GrantCoins(int amount) {
    if (GameManager::Instance) {
        CoinManager::AddCoins(amount);
        return;
    }
    PrefManager::SetInt("GoldCoin", SaturatingAdd(PrefManager::GetInt("GoldCoin", 0), amount));
    PrefManager::Flush();
}

void GrantBooster(BoosterType type, int amount) {
    if (BoosterController::Instance) {
        BoosterController::IncrementBooster(type, amount);
        return;
    }
    const std::string name = ToString(type);
    PrefManager::SetInt("Booster_" + name, SaturatingAdd(PrefManager::GetInt("Booster_" + name, 0), amount));
    PrefManager::SetBool("Unlocked_" + name, true);
    PrefManager::Flush();
}

}  // namespace

bool KelvadoRewardAdapter::ApplyRewardItem(int itemId, int amount) {
    if (amount <= 0) return false;
    switch (itemId) {
        case KelvadoRewardCatalog::CoinItemId: GrantCoins(amount); return true;
        case KelvadoRewardCatalog::ShuffleBoosterItemId: GrantBooster(BoosterType::Shuffle, amount); return true;
        case KelvadoRewardCatalog::RecolorBoosterItemId: GrantBooster(BoosterType::Recolor, amount); return true;
        case KelvadoRewardCatalog::UndoBoosterItemId: GrantBooster(BoosterType::Undo, amount); return true;
        case KelvadoRewardCatalog::AddBoxBoosterItemId: GrantBooster(BoosterType::AddBox, amount); return true;
        case KelvadoRewardCatalog::NoAdsItemId:
            PrefManager::SetBool("NoAdsPurchased", true);
            PrefManager::Flush();
            return true;
        default: return false;
    }
}

bool KelvadoRewardAdapter::ApplyReward(const Kelvado::OnlineSdk::RewardGrantData& data) {
    if (!data.HasAnyReward()) return false;
    int granted = 0;
    for (const auto& [itemId, amount] : data.ItemCounts)
        if (ApplyRewardItem(itemId, amount)) ++granted;
    if (granted == 0) return false;
    PrefManager::Flush();
    KelvadoPurchaseSuccessUiBridge::Refresh();
    return true;
}

}  // namespace KelvadoPuzzle
