/*
 * Pays out booster rewards and plays their floating "+n" texts. Init fills in the icons and labels
 * and records where each floating text rests, so it has to run before ApplyAnimation, which starts
 * from that position and returns to it. ApplyReward changes the stock and ApplyAnimation only
 * shows it; both work out the count in the same way, so the number shown matches the number asked
 * for.
 */
#include "src/progression/coins/BoosterReward.h"

#include <cstdint>

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Numbers.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"

namespace KelvadoPuzzle {

namespace {

IBoosterStock* Stock() {
    return engine::UseService<IBoosterStock>(engine::WhenMissing::Ignore);
}

}  // namespace

void GrantBoosters(BoosterType type, int count) {
    // The direct write is reached both when no service is registered and when the service returns
    // false, so a grant is not lost while the framework is down. The sum saturates instead of
    // wrapping round to a negative stock.
    if (IBoosterStock* stock = Stock(); stock && stock->IncrementBooster(type, count)) return;
    const std::string key = SaveKeys::Booster(type);
    PrefManager::SetInt(key, engine::SaturatingAdd(PrefManager::GetInt(key, 0), count));
}

void BoosterReward::Init() {
    for (BoosterStoreData& entry : boostersData) {
        if (entry.purchaseFloatingText) {
            if (auto* rect = engine::RectTransform::From(&entry.purchaseFloatingText->transform()))
                entry.floatingTextPosition = rect->anchoredPosition();
        }
        if (IBoosterStock* stock = Stock(); entry.iconImage && stock) {
            if (auto icon = stock->BoosterIcon(entry.boosterType)) entry.iconImage->SetSprite(*icon);
        }
        if (entry.amountText) {
            // An amount of 5 reads "x5" with the default format and plain "5" when the format is
            // empty.
            entry.amountText->SetText(entry.textFormating.empty()
                                          ? engine::Format("{0}", entry.amount)
                                          : engine::Format(entry.textFormating, entry.amount));
        }
    }
}

void BoosterReward::ApplyReward(int quantity) {
    // Multiplied in 64 bits and then clamped: 3 items of 2 boosters grant 6, while 100000 items of
    // 50000 would make 5,000,000,000 and are held at 2,147,483,647.
    for (const BoosterStoreData& entry : boostersData)
        GrantBoosters(entry.boosterType, engine::SaturateToInt32(std::int64_t{quantity} * entry.amount));
}

void BoosterReward::ApplyAnimation(int quantity) {
    for (const BoosterStoreData& entry : boostersData) {
        engine::Text* text = entry.purchaseFloatingText.Get();
        if (!text) continue;
        auto* rect = engine::RectTransform::From(&text->transform());
        text->gameObject().SetActive(true);
        text->SetText(engine::Format("+{0}", engine::SaturateToInt32(std::int64_t{quantity} * entry.amount)));
        // Back to the recorded position first, since an earlier play may have left the text
        // partway up its rise.
        if (rect) rect->SetAnchoredPosition(entry.floatingTextPosition);
        text->SetAlpha(1);
        if (rect)
            _tweens.push_back(engine::Tween::AnchorPosY(*rect, entry.floatingTextPosition.y + FloatingTextRise,
                                                        FloatingTextDuration)
                                  .SetEase(engine::Ease::InSine));
        engine::Ref<engine::Text> ref = entry.purchaseFloatingText;
        const engine::Vec2 home = entry.floatingTextPosition;
        // The fade's end also resets the text: it returns home and is switched off. The captured
        // reference is checked because the text may be destroyed before then.
        _tweens.push_back(engine::Tween::Fade(*text, 0.0f, FloatingTextDuration)
                              .SetEase(engine::Ease::InQuint)
                              .OnComplete([ref, home] {
                                  if (!ref) return;
                                  if (auto* r = engine::RectTransform::From(&ref->transform()))
                                      r->SetAnchoredPosition(home);
                                  ref->gameObject().SetActive(false);
                              }));
    }
    // Drops the handles of finished tweens, so the list does not grow with each grant; running
    // ones stay.
    std::erase_if(_tweens, [](const engine::Tween& t) { return !t.IsActive(); });
}

}  // namespace KelvadoPuzzle
