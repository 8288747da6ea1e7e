#pragma once
// The client's item ids with their display names and aliases, and the coin amounts of the
// purchase base rewards. Fixed tables; every server reward and product must use these ids
// and keys.

#include <optional>
#include <string>
#include <string_view>

#include "src/commerce/RewardGrantData.h"

namespace Kelvado::OnlineSdk {

class KelvadoRewardCatalog {
public:
    static constexpr int CoinItemId = 1001;
    static constexpr int ShuffleBoosterItemId = 2001;
    static constexpr int RecolorBoosterItemId = 2002;
    static constexpr int UndoBoosterItemId = 2003;
    static constexpr int AddBoxBoosterItemId = 2004;
    static constexpr int NoAdsItemId = 3001;

    static bool IsKnownItemId(int itemId);
    // "Coins", ..., or "Item <id>" for an unknown id.
    static std::string GetRewardDisplayName(int itemId);
    // The client alias table ("coin", "booster_undo", ...), ignoring case.
    static std::optional<int> AliasToItemId(std::string_view alias);
    // The coins of a purchase reward key ("coin_pack_530"), ignoring case; 0 when unknown.
    static int PurchaseCoinReward(std::string_view rewardKey);
    // A record with the key's coins; none for an empty or unknown key.
    static std::optional<RewardGrantData> BuildPurchaseBaseReward(std::string_view rewardKey);
};

// The server's numbering of items (1 to 5) and its aliases, mapped onto client item ids.
class KelvadoServerRewardCatalog {
public:
    // An integer name resolves as an id; otherwise the server aliases, then the client's.
    static bool TryResolveRewardKey(std::string_view key, int& clientItemId);
    // A server id (1 to 5) maps to its client id; a known client id maps to itself.
    static bool TryResolveRewardId(long long rawItemId, int& clientItemId);
};

}  // namespace Kelvado::OnlineSdk
