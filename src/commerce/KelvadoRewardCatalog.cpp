/*
 * Translates reward names, server item ids and coin pack keys into client item ids and amounts,
 * using fixed tables. A server key is tried as a number first, then against the server's aliases,
 * then against the client's. Names are compared without regard to case, and an unknown name or id
 * yields no item instead of a guess.
 */
#include "src/commerce/KelvadoRewardCatalog.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "engine/util/Strings.h"

namespace Kelvado::OnlineSdk {
namespace {

struct Alias {
    std::string_view name;
    int itemId;
};

// Wider than the server table below: the no-ads names appear only here, so a server key such as
// "no_ads" is resolved by the last lookup step.
constexpr std::array kClientAliases{
    Alias{"coin", 1001},           Alias{"coins", 1001},          Alias{"gold", 1001},
    Alias{"gold_coin", 1001},      Alias{"shuffle", 2001},        Alias{"booster_shuffle", 2001},
    Alias{"recolor", 2002},        Alias{"booster_recolor", 2002}, Alias{"undo", 2003},
    Alias{"booster_undo", 2003},   Alias{"addbox", 2004},         Alias{"add_box", 2004},
    Alias{"booster_addbox", 2004}, Alias{"no_ads", 3001},         Alias{"noads", 3001},
};

struct CoinPack {
    std::string_view key;
    int coins;
};

constexpr std::array kPurchaseCoinRewards{
    CoinPack{"coin_pack_100", 100},   CoinPack{"coin_pack_530", 530},   CoinPack{"coin_pack_1300", 1300},
    CoinPack{"coin_pack_1900", 1900}, CoinPack{"coin_pack_2700", 2700}, CoinPack{"coin_pack_4400", 4400},
    CoinPack{"coin_pack_7800", 7800}, CoinPack{"coin_pack_17000", 17000},
};

struct ServerRewardDefinition {
    int ServerItemId;
    int ClientItemId;
    std::vector<std::string_view> Aliases;
};

// Built on the first call and shared afterwards, so the returned reference stays valid for later
// callers.
const std::vector<ServerRewardDefinition>& ServerDefinitions() {
    static const std::vector<ServerRewardDefinition> definitions{
        {1, 1001, {"coin", "coins", "gold", "gold_coin"}},
        {2, 2001, {"shuffle", "booster_shuffle"}},
        {3, 2002, {"recolor", "booster_recolor"}},
        {4, 2003, {"undo", "booster_undo"}},
        {5, 2004, {"add_box", "addbox", "booster_addbox"}},
    };
    return definitions;
}

// A later definition wins a duplicate alias, so the table is searched from the end.
std::optional<int> ServerAliasToItemId(std::string_view alias) {
    const auto& definitions = ServerDefinitions();
    for (auto it = definitions.rbegin(); it != definitions.rend(); ++it)
        for (std::string_view name : it->Aliases)
            if (!name.empty() && engine::EqualsIgnoreCase(name, alias)) return it->ClientItemId;
    return std::nullopt;
}

// Accepts a whole number and nothing else: "+12" gives 12, while "12a" and an empty text give
// nothing.
std::optional<long long> ParseInteger(std::string_view text) {
    std::string_view trimmed = engine::TrimView(text);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
    long long value = 0;
    auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) return std::nullopt;
    // Item ids are 32-bit, so 3000000000 parses but is turned away here.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return value;
}

}  // namespace

bool KelvadoRewardCatalog::IsKnownItemId(int itemId) {
    switch (itemId) {
        case CoinItemId: case ShuffleBoosterItemId: case RecolorBoosterItemId: case UndoBoosterItemId:
        case AddBoxBoosterItemId: case NoAdsItemId: return true;
        default: return false;
    }
}

std::string KelvadoRewardCatalog::GetRewardDisplayName(int itemId) {
    switch (itemId) {
        case CoinItemId: return "Coins";
        case ShuffleBoosterItemId: return "Shuffle Booster";
        case RecolorBoosterItemId: return "Recolor Booster";
        case UndoBoosterItemId: return "Undo Booster";
        case AddBoxBoosterItemId: return "Add Box Booster";
        case NoAdsItemId: return "No Ads";
        default: return "Item " + std::to_string(itemId);
    }
}

std::optional<int> KelvadoRewardCatalog::AliasToItemId(std::string_view alias) {
    for (const Alias& entry : kClientAliases)
        if (engine::EqualsIgnoreCase(entry.name, alias)) return entry.itemId;
    return std::nullopt;
}

int KelvadoRewardCatalog::PurchaseCoinReward(std::string_view rewardKey) {
    for (const CoinPack& pack : kPurchaseCoinRewards)
        if (engine::EqualsIgnoreCase(pack.key, rewardKey)) return pack.coins;
    return 0;
}

// An empty key, an unknown key and an amount of zero all mean no reward, so callers never get a
// grant of zero coins. "coin_pack_530" gives 530 of the coin item.
std::optional<RewardGrantData> KelvadoRewardCatalog::BuildPurchaseBaseReward(std::string_view rewardKey) {
    if (rewardKey.empty()) return std::nullopt;
    int coins = PurchaseCoinReward(rewardKey);
    if (coins <= 0) return std::nullopt;
    RewardGrantData data;
    data.AddItem(CoinItemId, coins);
    return data;
}

// clientItemId is written only when the result is true.
bool KelvadoServerRewardCatalog::TryResolveRewardKey(std::string_view key, int& clientItemId) {
    if (key.empty()) return false;
    // A numeric key is settled by the id lookup alone: "2" gives 2001, and "99" fails without
    // trying the aliases.
    if (auto id = ParseInteger(key)) return TryResolveRewardId(*id, clientItemId);
    if (auto id = ServerAliasToItemId(key)) {
        clientItemId = *id;
        return true;
    }
    if (auto id = KelvadoRewardCatalog::AliasToItemId(key)) {
        clientItemId = *id;
        return true;
    }
    return false;
}

// Server ids are matched first, so 3 becomes 2002. An id that is not in the server table but is
// already a known client id stands for itself.
bool KelvadoServerRewardCatalog::TryResolveRewardId(long long rawItemId, int& clientItemId) {
    for (const ServerRewardDefinition& definition : ServerDefinitions()) {
        if (definition.ServerItemId == rawItemId) {
            clientItemId = definition.ClientItemId;
            return true;
        }
    }
    // The range check has to come before the cast, or a larger value could be cut down to a known
    // id.
    if (rawItemId >= INT32_MIN && rawItemId <= INT32_MAX && KelvadoRewardCatalog::IsKnownItemId(static_cast<int>(rawItemId))) {
        clientItemId = static_cast<int>(rawItemId);
        return true;
    }
    return false;
}

}  // namespace Kelvado::OnlineSdk
