#pragma once
// The two quit confirmations the back button opens: leaving a level (which counts as failing
// it) and leaving the game.

#include "engine/ui/Button.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

// Shared by both: the background, close and confirm buttons of the page (both pop in with the
// page's scale motion).
class ConfirmPopupBase : public UIPage {
protected:
    // Background → background click, close → back click, confirm → OnConfirm, with scalers.
    void WireButtons(engine::Button* background, engine::Button* close, engine::Button* confirm);
    virtual void OnConfirm() = 0;
};

class QuitLevelPopup : public ConfirmPopupBase {
public:
    engine::Ref<engine::Button> onBackButton, onCloseButton, onQuitLevel;

    void Init() override { WireButtons(onBackButton.Get(), onCloseButton.Get(), onQuitLevel.Get()); }
    void QuitLevel();

protected:
    void OnConfirm() override { QuitLevel(); }
};

class QuitGamePopup : public ConfirmPopupBase {
public:
    engine::Ref<engine::Button> appQuitBack, appQuitClose, appQuit;

    void Init() override { WireButtons(appQuitBack.Get(), appQuitClose.Get(), appQuit.Get()); }
    void QuitGame();

protected:
    void OnConfirm() override { QuitGame(); }
};

}  // namespace KelvadoPuzzle
