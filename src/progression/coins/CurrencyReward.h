#pragma once
// A coin reward line: `amount` coins per item, shown as `textFormating` ("x{0}") in `amountText`.

#include <string>

#include "engine/ui/Text.h"
#include "src/progression/coins/Reward.h"

namespace KelvadoPuzzle {

class CurrencyReward : public Reward {
public:
    int amount = 0;
    engine::Ref<engine::Text> amountText;
    std::string textFormating = "x{0}";
    bool spawnCurrencyCloud = false;  // kept for the authored data; nothing reads it

    void Init() override;
    void ApplyReward(int quantity) override;
};

}  // namespace KelvadoPuzzle
