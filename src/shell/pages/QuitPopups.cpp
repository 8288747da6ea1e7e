/*
 * Wires the buttons both confirmations share and carries out each one's confirm action.
 */
#include "src/shell/pages/QuitPopups.h"

#include "engine/core/App.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/pages/LevelFailedPopup.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void ConfirmPopupBase::WireButtons(engine::Button* background, engine::Button* close, engine::Button* confirm) {
    // Each button is optional. The listeners capture this page, and confirm reaches the derived
    // class through the virtual OnConfirm.
    if (background) background->onClick.SetListener("Confirm.Back", [this] { BackgroundClick(); });
    if (close) close->onClick.SetListener("Confirm.Close", [this] { BackClick(); });
    if (confirm) confirm->onClick.SetListener("Confirm.Confirm", [this] { OnConfirm(); });
    CoreExtensions::AddScaler(close, ButtonShape::Round);
    CoreExtensions::AddScaler(confirm, ButtonShape::Rectangle);
}

void QuitLevelPopup::QuitLevel() {
    AudioManager::Play("touch");
    // The failed page opens from the callback, so the removal of this popup is handled by
    // BackHandler rather than by showing one page over the other.
    BackHandler::RemoveRecentlyScreen([] { UIController::ShowPage<LevelFailedPopup>(); });
}

void QuitGamePopup::QuitGame() {
    AudioManager::Play("touch");
    app().RequestQuit();
}

}  // namespace KelvadoPuzzle
