#pragma once
// The shop as a dialog over the current screen, opened when coins fall short (lives refill,
// continue offer, booster purchase) or from a coin box. It shows the balance, kept current
// while it is open, and a notice while there is no store (ShopItems.h); close goes back.

#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class ShopPopup : public UIPage {
public:
    engine::Ref<engine::RectTransform> content;  // where the store's items go
    engine::Ref<engine::GameObject> comingSoon;   // the notice shown while there is no store
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Button> onCloseButton;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;

    void UpdateCoinText();

private:
    engine::Connection _coinUpdated;
};

}  // namespace KelvadoPuzzle
