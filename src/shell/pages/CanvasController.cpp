/*
 * Keeps the main canvas in step with two events while the component is enabled: a screen change
 * toggles the navigation panel, and a resize recomputes the scaler's match. Neither event carries
 * data, so both handlers read the current state when they are called.
 */
#include "src/shell/pages/CanvasController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/core/ScreenResizeManager.h"
#include "src/shell/core/UIUtils.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void CanvasController::Awake() {
    if (UIController::IsPageDisplayed<LevelPanel>()) UIController::HidePage<LevelPanel>();
}

void CanvasController::OnEnable() {
    _changeScreen = EventManager::ChangeScreen.Subscribe(*this, [this] { ChangeScreen(); });
    _resize = ScreenResizeManager::OnScreenSizeChanged.Subscribe(*this, [this] { UpdateCanvasMatch(); });
}

// OnEnable subscribes again each time, so both connections are dropped here and a disabled canvas
// does not react.
void CanvasController::OnDisable() {
    _changeScreen.Disconnect();
    _resize.Disconnect();
}

void CanvasController::ChangeScreen() {
    if (navigationPanel) navigationPanel->SetActive(!GameManager::IsLevelScreen());
}

void CanvasController::UpdateCanvasMatch() {
    auto* canvas = GetComponent<engine::Canvas>();
    // Without a canvas or a world camera the screen counts as not wide, and the scaler falls back
    // to matching width.
    engine::Camera* camera = canvas ? canvas->worldCamera() : nullptr;
    isTablet = camera && UIUtils::IsWideScreen(*camera);
    if (CanvasScaler) CanvasScaler->SetMatchWidthOrHeight(isTablet ? 1.0f : 0.0f);
}

}  // namespace KelvadoPuzzle
