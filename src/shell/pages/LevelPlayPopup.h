#pragma once
// The level preview: "Level {n}" with a play button that takes a life and opens the level
// screen, or, without lives, makes way for the lives offer.

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class LevelPlayPopup : public UIPage {
public:
    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::Button> onBackButton, onCloseButton, playLevel;
    engine::Ref<engine::Transform> animTarget;

    void Init() override;
    void OnPageResume() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;

    void PlayLevel();
};

}  // namespace KelvadoPuzzle
