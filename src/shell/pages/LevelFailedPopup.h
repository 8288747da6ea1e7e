#pragma once
// The level-failed popup: "Level {n}" with a retry that takes another life and rebuilds the
// level, and a close that returns to the home screen.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class LevelFailedPopup : public UIPage {
public:
    engine::Ref<engine::Text> headerFailedText;
    engine::Ref<engine::Button> onCloseButton, onTryAgain;
    // Shown for the goals not reached: blocks left, locked boxes left, hidden blocks left.
    engine::Ref<engine::GameObject> blockFailedObject, lockFailedObject, invisibleFailedObject;
    // The number left of each goal, on its row.
    engine::Ref<engine::Text> blockFailedText, lockFailedText, invisibleFailedText;

    void Init() override;
    void OnPageResume() override;
    void PlayShowAnimation() override;

    void TryAgainLevel();
};

}  // namespace KelvadoPuzzle
