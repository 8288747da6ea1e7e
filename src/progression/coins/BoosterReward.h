#pragma once
// A booster reward line: for each entry, `amount` boosters of a type per item, with its icon,
// an amount label and a "+n" floating text played when the item is granted. The grant goes
// through BoosterRewardHooks, which the booster framework installs; until it does, the stock
// key "Booster_{type}" is raised directly.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/world/Sprite.h"
#include "src/boosters/BoosterType.h"
#include "src/progression/coins/Reward.h"

namespace KelvadoPuzzle {

struct BoosterStoreData {
    BoosterType boosterType = BoosterType::Shuffle;
    int amount = 0;
    engine::Ref<engine::UIImage> iconImage;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::Text> purchaseFloatingText;
    std::string textFormating = "x{0}";
    engine::Vec2 floatingTextPosition;  // captured at Init
};

struct BoosterRewardHooks {
    // IncrementBooster(type, count) of the booster framework.
    static inline std::function<void(BoosterType, int)> incrementBooster;
    // The icon of a registered booster; absent when that booster is not registered.
    static inline std::function<std::optional<engine::Sprite>(BoosterType)> boosterIcon;

    static void IncrementBooster(BoosterType type, int count);
    static void Reset() {
        incrementBooster = {};
        boosterIcon = {};
    }
};

class BoosterReward : public Reward {
public:
    static constexpr float FloatingTextRise = 100;
    static constexpr float FloatingTextDuration = 1;

    std::vector<BoosterStoreData> boostersData;

    void Init() override;
    void ApplyReward(int quantity) override;
    void ApplyAnimation(int quantity) override;

private:
    std::vector<engine::Tween> _tweens;
};

}  // namespace KelvadoPuzzle
