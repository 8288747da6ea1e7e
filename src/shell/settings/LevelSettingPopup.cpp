/*
 * Fans the setting buttons out from under the gear on show and draws them back on hide, turning
 * the gear's icon and raising its canvas meanwhile. Init records the canvas order that hiding
 * restores, and showing records the x that the fan-in returns to. The gear itself calls
 * ToggleFromSettingButton, which closes through BackHandler when the page is displayed.
 */
#include "src/shell/settings/LevelSettingPopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void LevelSettingPopup::Init() {
    if (onBackButton) onBackButton->onClick.SetListener("LevelSettingPopup.Back", [this] { BackgroundClick(); });
    if (onExitButton) onExitButton->onClick.SetListener("LevelSettingPopup.Exit", [this] { OnExitButton(); });
    CoreExtensions::AddScaler(onExitButton.Get(), ButtonShape::Round);
    if (settingButton) {
        _canvas = settingButton->gameObject().GetComponentInParent<engine::Canvas>();
        // Read once, before any show raises the order, so hiding restores the built value.
        if (_canvas) _originalSortingOrder = _canvas->sortingOrder();
    }
}

void LevelSettingPopup::PlayShowAnimation() {
    if (_canvas) _canvas->SetSortingOrder(openSortingOrder);
    if (icon) engine::Tween::RotateZ(icon, IconTurnDegrees, IconTurnSeconds).SetEase(engine::Ease::OutQuad);
    if (!settingButton) return;
    // The gear's width serves as the anchored x where the buttons start and to which they return.
    _offScreenX = settingButton->sizeDelta().x;
    const float targetX = settingButton->position().x;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::RectTransform* button = buttons[i].Get();
        if (!button) continue;
        button->SetAnchoredPosition({_offScreenX, button->anchoredPosition().y});
        // Each button starts 0.04 s after the one before: the fourth waits 0.12 s and arrives at
        // 0.42 s. MoveX aims at the gear's position() while the start is an anchored x, so the two
        // values are not comparable.
        engine::Tween::MoveX(button, targetX, FanOutSeconds)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(FanOutStagger * static_cast<float>(i));
    }
}

void LevelSettingPopup::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    // The page is free at once; the fan-in plays on while it goes.
    if (onAnimationComplete) onAnimationComplete();
    // Must come before the fan-in: a fan-out move still running or waiting on its delay would pull
    // its button out again.
    KillAnimations();
    if (icon) engine::Tween::RotateZ(icon, 0, IconTurnSeconds).SetEase(engine::Ease::OutQuad);
    for (auto& button : buttons)
        if (button) engine::Tween::AnchorPosX(*button, _offScreenX, FanInSeconds);
    if (_canvas) _canvas->SetSortingOrder(_originalSortingOrder);
}

void LevelSettingPopup::KillAnimations() {
    for (auto& button : buttons)
        if (button) engine::Tween::Kill(*button);
}

void LevelSettingPopup::OnExitButton() {
    AudioManager::Play("touch");
    // The fan-out is removed first and the question opens from the callback, so the two pages do
    // not stack.
    BackHandler::RemoveRecentlyScreen([] { UIController::ShowPageByClassName("QuitLevelPopup"); });
}

void LevelSettingPopup::ToggleFromSettingButton() {
    AudioManager::Play("touch");
    if (UIController::IsPageDisplayed<LevelSettingPopup>()) BackHandler::BackEvent();
    else UIController::ShowPage<LevelSettingPopup>();
}

}  // namespace KelvadoPuzzle
