#pragma once
// What the server grants on top of a purchase or for a gift code: item names and positive
// amounts. Written to clients as {"rewards":{"coin":500,"undo":2}}, a shape that both the
// purchase reward reader and the gift code reader of the game understand.

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace kelvado::server {

// Canonical item names: coin, shuffle, recolor, undo, add_box, no_ads.
struct Reward {
    std::map<std::string, int> items;

    bool Empty() const { return items.empty(); }
    nlohmann::json ToJson() const;  // {} when empty
    Reward& Add(const Reward& other);
};

// The canonical name of an item named by alias or id ("gold", "booster_undo", "1", "1001", ...).
std::optional<std::string> CanonicalItemName(std::string_view nameOrId);

// Accepts {"rewards":{name:amount,...}} or a flat {name:amount,...}; amounts are positive
// JSON integers. An empty object gives an empty reward.
engine::Result<Reward> ParseReward(const nlohmann::json& value);

// The command-line form "coin=500,undo=2" (or a JSON object text).
engine::Result<Reward> ParseRewardText(std::string_view text);

}  // namespace kelvado::server
