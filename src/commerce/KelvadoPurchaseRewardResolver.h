#pragma once
// The reward a bought product is worth: the product's base reward (its coin pack) added to
// whatever the server's reward object lists. The two are summed, not chosen between.

#include <memory>
#include <optional>

#include "engine/json/Value.h"
#include "src/commerce/RechargeProductCatalog.h"
#include "src/commerce/RewardService.h"

namespace Kelvado::OnlineSdk {

class KelvadoPurchaseRewardResolver {
public:
    explicit KelvadoPurchaseRewardResolver(std::shared_ptr<RewardService> rewardService)
        : _rewardService(std::move(rewardService)) {}

    static std::optional<RewardGrantData> BuildBaseReward(const RechargeProductDefinition* definition);
    // Without a reward service, the base reward alone.
    std::optional<RewardGrantData> BuildMergedReward(const RechargeProductDefinition* definition,
                                                     const engine::json::Value* serverRewardToken) const;

private:
    std::shared_ptr<RewardService> _rewardService;
};

}  // namespace Kelvado::OnlineSdk
