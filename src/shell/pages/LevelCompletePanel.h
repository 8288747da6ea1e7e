#pragma once
// The win panel: a pulsing continue button and an automatic close after a designer-set delay;
// either way it returns to the home screen.

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class LevelCompletePanel : public UIPage {
public:
    float autoCloseInSeconds = 4;
    engine::Ref<engine::Button> continueButton;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;
    void StopAnimations() override;

    void OnContinue();
    void CloseLevelComplete();

private:
    static engine::Routine CloseLevelCompleteAfterDelay(engine::Ref<LevelCompletePanel> self);
    engine::Tween anim;
};

}  // namespace KelvadoPuzzle
