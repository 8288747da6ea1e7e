/*
 * Works out what a bought product grants by looking up its base reward by reward key and merging
 * in the server's reward.
 */
#include "src/commerce/KelvadoPurchaseRewardResolver.h"

#include "src/commerce/KelvadoRewardCatalog.h"

namespace Kelvado::OnlineSdk {

std::optional<RewardGrantData> KelvadoPurchaseRewardResolver::BuildBaseReward(const RechargeProductDefinition* definition) {
    if (!definition) return std::nullopt;
    return KelvadoRewardCatalog::BuildPurchaseBaseReward(definition->RewardKey);
}

std::optional<RewardGrantData> KelvadoPurchaseRewardResolver::BuildMergedReward(
    const RechargeProductDefinition* definition, const engine::json::Value* serverRewardToken) const {
    std::optional<RewardGrantData> base = BuildBaseReward(definition);
    if (!_rewardService) return base;
    // A product without a base reward does not stop the merge: the server's part is still built
    // and passed in.
    return RewardService::MergeRewards({base, RewardService::BuildRewardData(serverRewardToken)});
}

}  // namespace Kelvado::OnlineSdk
