#pragma once
// The win panel: the won level's number, the coins earned flying from the reward line to the
// wallet, a pulsing continue button and an automatic close after a designer-set delay; either
// way it returns to the home screen.

#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class LevelCompletePanel : public UIPage {
public:
    float autoCloseInSeconds = 4;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Text> titleText;   // "Level N Complete!"
    engine::Ref<engine::Text> rewardText;  // "+N": the coins not yet in the wallet
    engine::Ref<engine::Text> walletText;  // the balance, counting up as the coins arrive
    engine::Ref<engine::RectTransform> wallet;
    std::vector<engine::Ref<engine::RectTransform>> flyingCoins;  // wait behind the reward line

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;
    void StopAnimations() override;

    void OnContinue();
    void CloseLevelComplete();

private:
    static engine::Routine CloseLevelCompleteAfterDelay(engine::Ref<LevelCompletePanel> self);
    void FlyCoins();
    engine::Tween anim;
    std::vector<engine::Tween> _coinTweens;
};

}  // namespace KelvadoPuzzle
