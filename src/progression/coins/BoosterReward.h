#pragma once
// A booster reward line: for each entry, `amount` boosters of a type per item, with its icon,
// an amount label and a "+n" floating text played when the item is granted. The grant goes
// through the booster framework (an IBoosterStock on the App) while it runs; otherwise the
// stock key "Booster_{type}" is raised directly.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/world/Sprite.h"
#include "src/progression/coins/Reward.h"
#include "src/progression/save/BoosterType.h"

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

// What store rewards need from the booster framework. Registered with the game scene; having
// none (the start-up scene, tools) is normal and the grant then writes the stock itself.
class IBoosterStock {
public:
    virtual ~IBoosterStock() = default;
    // IncrementBooster(type, count) of the framework; false when the framework is not running.
    virtual bool IncrementBooster(BoosterType type, int count) = 0;
    // The icon of a registered booster; absent when that booster is not registered.
    virtual std::optional<engine::Sprite> BoosterIcon(BoosterType type) = 0;
};

// Through the framework when it runs, else straight to the stock key.
void GrantBoosters(BoosterType type, int count);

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
