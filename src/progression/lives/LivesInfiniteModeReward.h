#pragma once
// A store item's reward line that grants (or extends) infinite lives for a while.

#include "engine/ui/Text.h"
#include "src/progression/coins/Reward.h"

namespace KelvadoPuzzle {

class LivesInfiniteModeReward : public Reward {
public:
    float durationInMinutes = 60;
    engine::Ref<engine::Text> durationText;

    void Init() override;
    void ApplyReward(int quantity) override;
    // durationInMinutes x 60 x quantity in single precision, rounded half to even.
    float RewardSeconds(int quantity) const;
};

}  // namespace KelvadoPuzzle
