#pragma once
// Turns the game server's reward objects into reward records and hands records to the game's
// adapter. Every accepted shape reads to the same record; for 500 coins and two undo boosters:
//   {"rewards":{"coin":500,"undo":2}}        a container ("rewards", "item_map", "itemMap")
//   {"1":500,"4":2}                          the root object as a map (reserved keys skipped)
//   {"items":[{"item_id":1,"item_count":500},{"itemType":"2003","count":2}]}
//   {"items":{"gold":500,"booster_undo":2}}
// plus the legacy flag "no_ads"/"noAds". Malformed members are skipped one by one.

#include <memory>
#include <optional>
#include <vector>

#include "engine/json/Value.h"
#include "src/commerce/RewardGrantData.h"

namespace Kelvado::OnlineSdk {

class RewardService {
public:
    // Grants through the game's adapter registered on the App (read at each grant).
    RewardService() = default;
    explicit RewardService(std::shared_ptr<IGameRewardAdapter> adapter) : _adapter(std::move(adapter)) {}

    // False for no data, data without entries or no adapter; else the adapter's answer.
    bool ApplyReward(const std::optional<RewardGrantData>& data);
    bool ApplyReward(const RewardGrantData* data);
    // ApplyReward(BuildRewardData(token)).
    bool ApplyRewardToken(const engine::json::Value* token);

    // The record of a server reward object; none when it is not an object or yields nothing.
    static std::optional<RewardGrantData> BuildRewardData(const engine::json::Value* token);
    // Per-id sums of every input with entries; none when no input has any.
    static std::optional<RewardGrantData> MergeRewards(const std::vector<std::optional<RewardGrantData>>& rewards);

    // The integer a reward amount or id reads as (see the .cpp); none when it does not read.
    static std::optional<int> TryReadPositiveOrZeroInt(const engine::json::Value* token);

private:
    std::shared_ptr<IGameRewardAdapter> _adapter;
};

}  // namespace Kelvado::OnlineSdk
