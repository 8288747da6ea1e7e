/*
 * Turns granted item ids and amounts into coins, boosters or the no-ads flag. Coins and boosters
 * go through their live managers when those exist and are otherwise written straight to the saved
 * preferences. ApplyReward walks a whole grant entry by entry, then saves and refreshes the
 * booster bar and background.
 */
#include "src/scenes/commerce/KelvadoRewardAdapter.h"

#include <string>

#include "engine/util/Numbers.h"
#include "src/boosters/BoosterController.h"
#include "src/commerce/KelvadoRewardCatalog.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/save/BoosterType.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "src/puzzle/board/GameManager.h"
#include "src/scenes/commerce/KelvadoPurchaseSuccessUiBridge.h"

namespace KelvadoPuzzle {
namespace {

using Kelvado::OnlineSdk::KelvadoRewardCatalog;

void GrantCoins(int amount) {
    if (GameManager::Instance) {
        CoinManager::AddCoins(amount);
        return;
    }
    // Stored counts saturate instead of wrapping, as the wallet's own additions do.
    PrefManager::SetInt(SaveKeys::GoldCoin, engine::SaturatingAdd(PrefManager::GetInt(SaveKeys::GoldCoin, 0), amount));
    PrefManager::Flush();
}

// Without a live controller both the count and the unlocked flag are written here, as the saved
// values are all there is to update.
void GrantBooster(BoosterType type, int amount) {
    if (BoosterController::Instance) {
        BoosterController::IncrementBooster(type, amount);
        return;
    }
    const std::string key = SaveKeys::Booster(type);
    PrefManager::SetInt(key, engine::SaturatingAdd(PrefManager::GetInt(key, 0), amount));
    PrefManager::SetBool(SaveKeys::Unlocked(type), true);
    PrefManager::Flush();
}

}  // namespace

bool KelvadoRewardAdapter::ApplyRewardItem(int itemId, int amount) {
    // Zero and negative amounts are refused before the id is looked at, so a grant can't take
    // anything away.
    if (amount <= 0) return false;
    switch (itemId) {
        case KelvadoRewardCatalog::CoinItemId: GrantCoins(amount); return true;
        case KelvadoRewardCatalog::ShuffleBoosterItemId: GrantBooster(BoosterType::Shuffle, amount); return true;
        case KelvadoRewardCatalog::RecolorBoosterItemId: GrantBooster(BoosterType::Recolor, amount); return true;
        case KelvadoRewardCatalog::UndoBoosterItemId: GrantBooster(BoosterType::Undo, amount); return true;
        case KelvadoRewardCatalog::AddBoxBoosterItemId: GrantBooster(BoosterType::AddBox, amount); return true;
        case KelvadoRewardCatalog::NoAdsItemId:
            // The amount plays no part here: the flag is simply set, and a repeated grant leaves
            // it as it is.
            PrefManager::SetBool(SaveKeys::NoAdsPurchased, true);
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
    // One accepted entry is enough for success: with 50 coins and one unknown id, granted is 1 and
    // the result is true.
    if (granted == 0) return false;
    PrefManager::Flush();
    KelvadoPurchaseSuccessUiBridge::Refresh();
    return true;
}

}  // namespace KelvadoPuzzle
