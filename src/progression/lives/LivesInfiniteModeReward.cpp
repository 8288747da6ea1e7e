/*
 * Shows an infinite-lives reward's duration and, when applied, hands its length in whole seconds
 * to LivesSystem.
 */
#include "src/progression/lives/LivesInfiniteModeReward.h"

#include "engine/util/Numbers.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/shell/core/CoreExtensions.h"

namespace KelvadoPuzzle {

void LivesInfiniteModeReward::Init() {
    if (durationText) durationText->SetText(CoreExtensions::ToHourMinuteString(static_cast<double>(durationInMinutes * 60.0f)));
}

float LivesInfiniteModeReward::RewardSeconds(int quantity) const {
    // 30 minutes at quantity 2 give 30 x 60 x 2 = 3600 seconds.
    const float seconds = durationInMinutes * 60.0f * static_cast<float>(quantity);
    return engine::RoundHalfToEven(seconds);
}

void LivesInfiniteModeReward::ApplyReward(int quantity) { LivesSystem::RewardInfiniteMode(RewardSeconds(quantity)); }

}  // namespace KelvadoPuzzle
