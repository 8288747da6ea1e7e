#pragma once
// The level preview: "Level {n}", the level's goals, and a play button that takes a life and opens the level
// screen, or, without lives, makes way for the lives offer.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class LevelPlayPopup : public UIPage {
public:
    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::Button> onBackButton, onCloseButton, playLevel;
    // The goal rows: blocks to clear, locked boxes to open, hidden blocks to reveal.
    engine::Ref<engine::GameObject> blockObject, lockObject, invisibleObject;
    engine::Ref<engine::Text> blockScoreText, lockScoreText, invisibleScoreText;

    void Init() override;
    void OnPageResume() override;

    void PlayLevel();
    void UpdatePopupUI();

protected:
    void OnDisable() override;

private:
    engine::Connection _goalLoaded;
};

}  // namespace KelvadoPuzzle
