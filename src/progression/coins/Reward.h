#pragma once
// What a store item gives: one Reward component per reward line, collected by a RewardsHolder
// (the store's item holder derives from it). `quantity` is how many of the item were granted.

#include <vector>

#include "engine/core/Component.h"

namespace KelvadoPuzzle {

class Reward : public engine::Component {
public:
    virtual void Init() {}
    virtual void ApplyReward(int quantity) = 0;
    virtual void ApplyAnimation(int /*quantity*/) {}
};

class RewardsHolder : public engine::Component {
public:
    std::vector<engine::Ref<Reward>> rewards;

    void InitializeComponents() {
        for (auto& reward : rewards)
            if (reward) reward->Init();
    }
    void ApplyRewards(int quantity) {
        for (auto& reward : rewards)
            if (reward) reward->ApplyReward(quantity);
    }
    void ApplyAnimation(int quantity) {
        for (auto& reward : rewards)
            if (reward) reward->ApplyAnimation(quantity);
    }

protected:
    RewardsHolder() = default;
};

}  // namespace KelvadoPuzzle
