#pragma once
// The level-failed popup: "Level {n}" with a retry that takes another life and rebuilds the
// level, and a close that returns to the home screen.

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class LevelFailedPopup : public UIPage {
public:
    engine::Ref<engine::Text> headerFailedText;
    engine::Ref<engine::Button> onCloseButton, onTryAgain;
    engine::Ref<engine::Transform> animTarget;

    void Init() override;
    void OnPageResume() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;

    void TryAgainLevel();
};

}  // namespace KelvadoPuzzle
