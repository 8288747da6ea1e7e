#pragma once
// The level screen's settings: tapping the gear turns it half a turn and fans the sound, music
// and vibration switches and the exit button out of it; the exit button asks before leaving the
// level. While open, the gear sits above the popup's backdrop so a second tap closes it.

#include <functional>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class LevelSettingPopup : public UIPage {
public:
    static constexpr float IconTurnDegrees = 180;
    static constexpr float IconTurnSeconds = 0.3f;
    static constexpr float FanOutSeconds = 0.3f;
    static constexpr float FanOutStagger = 0.04f;
    static constexpr float FanInSeconds = 0.1f;

    engine::Ref<engine::RectTransform> settingButton;
    engine::Ref<engine::Transform> icon;
    std::vector<engine::Ref<engine::RectTransform>> buttons;
    engine::Ref<engine::Button> onBackButton, onExitButton;
    // The sorting order the gear's canvas takes while the fan-out is open (above this page).
    int openSortingOrder = 1;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;

    void OnExitButton();
    // What the gear does: closes the fan-out when it is open, else opens it.
    static void ToggleFromSettingButton();

    float offScreenX() const { return _offScreenX; }

private:
    void KillAnimations();

    float _offScreenX = 0;
    engine::Ref<engine::Canvas> _canvas;
    int _originalSortingOrder = 0;
};

}  // namespace KelvadoPuzzle
