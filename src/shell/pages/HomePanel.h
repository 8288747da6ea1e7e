#pragma once
// The home screen: the top bar and the level button ("Level {n}") slide in when it shows; the
// play button opens the level preview.

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class HomePanel : public UIPage {
public:
    static constexpr float TopBarShownY = -159, TopBarHiddenY = 112;
    static constexpr float LevelButtonShownY = 560, LevelButtonHiddenY = -170;

    engine::Ref<engine::RectTransform> topBar, levelButton;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Button> CoinBoxButton, LivesBoxButton, LevelPlayButton, SettingButton;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;
    void StopAnimations() override;

    void LevelButtonClick();
    void OnCoinBox();
};

}  // namespace KelvadoPuzzle
