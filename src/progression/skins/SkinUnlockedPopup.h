#pragma once
// Announces a level skin the player has just reached, with its picture and an offer to apply
// it. Apply selects it and closes the popup; the close button and the background close it
// without applying. Its OnPopupClosed is raised each time it has hidden (the home screen's
// arrival waits for it).

#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "src/progression/skins/BackgroundSkinData.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class SkinUnlockedPopup : public UIPage, public IPageWithData<BackgroundSkinData> {
public:
    engine::Ref<engine::UIImage> unlockedImage;
    engine::Ref<engine::Button> onApply, onBack, onClose;
    BackgroundSkinData unlockedSkinData;
    engine::Event<> OnPopupClosed;

    void Init() override;
    void SetData(BackgroundSkinData skin) override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;
    void ApplySkin();
};

}  // namespace KelvadoPuzzle
