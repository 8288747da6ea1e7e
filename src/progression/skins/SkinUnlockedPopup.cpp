/*
 * Shows one unlocked background, kept as the popup's own copy by SetData, and hands that copy to
 * the SkinController when the player applies it. SetData has to run before ApplySkin, which
 * otherwise selects a default-made skin.
 */
#include "src/progression/skins/SkinUnlockedPopup.h"

#include "src/progression/skins/SkinController.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/ui/BackHandler.h"

namespace KelvadoPuzzle {

void SkinUnlockedPopup::Init() {
    if (onApply) onApply->onClick.SetListener("SkinUnlocked.Apply", [this] { ApplySkin(); });
    if (onBack) onBack->onClick.SetListener("SkinUnlocked.Back", [this] { BackgroundClick(); });
    if (onClose) onClose->onClick.SetListener("SkinUnlocked.Close", [this] { BackClick(); });
    CoreExtensions::AddScaler(onApply.Get(), ButtonShape::Rectangle);
    CoreExtensions::AddScaler(onClose.Get(), ButtonShape::Round);
}

void SkinUnlockedPopup::SetData(BackgroundSkinData skin) {
    unlockedSkinData = std::move(skin);
    if (unlockedImage) unlockedImage->SetSprite(unlockedSkinData.image);
}

void SkinUnlockedPopup::ApplySkin() {
    AudioManager::Play("touch");
    if (SkinController* skins = SkinController::Instance.Get()) skins->SelectBackground(unlockedSkinData);
    BackHandler::RemoveRecentlyScreen();
}

// The caller's callback runs first and OnPopupClosed after it. That callback may destroy the
// popup, so a Ref is captured and tested again before the event is raised; a destroyed popup
// raises nothing.
void SkinUnlockedPopup::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    engine::Ref<SkinUnlockedPopup> self(this);
    UIPage::PlayHideAnimation([self, done = std::move(onAnimationComplete)] {
        if (done) done();
        if (self) self->OnPopupClosed.Raise();
    });
}

}  // namespace KelvadoPuzzle
