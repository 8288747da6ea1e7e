#pragma once
// The two quit confirmations the back button opens: leaving a level (which counts as failing
// it) and leaving the game.

#include "engine/ui/Button.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

// Shared by both: a scale pop, background and close buttons wired to the back event.
class ConfirmPopupBase : public UIPage {
public:
    engine::Ref<engine::Button> onBackButton, onCloseButton, onConfirmButton;
    engine::Ref<engine::Transform> animTarget;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;

protected:
    virtual void OnConfirm() = 0;
};

class QuitLevelPopup : public ConfirmPopupBase {
public:
    void QuitLevel();

protected:
    void OnConfirm() override { QuitLevel(); }
};

class QuitGamePopup : public ConfirmPopupBase {
public:
    void QuitGame();

protected:
    void OnConfirm() override { QuitGame(); }
};

}  // namespace KelvadoPuzzle
