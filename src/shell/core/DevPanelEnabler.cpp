/*
 * Holds the panel and its label in static references, either of which may be empty, so they are
 * checked before use.
 */
#include "src/shell/core/DevPanelEnabler.h"

#include <string>

#include "src/puzzle/board/GameManager.h"

namespace KelvadoPuzzle {

engine::Ref<engine::GameObject> DevPanelEnabler::panel;
engine::Ref<engine::Text> DevPanelEnabler::devLevelText;

void DevPanelEnabler::RegisterPanel(engine::GameObject* newPanel, engine::Text* newDevLevelText) {
    panel = newPanel;
    devLevelText = newDevLevelText;
    if (panel) panel->SetActive(false);
}

void DevPanelEnabler::SetDevLevelText() {
    // The index is shown as it is: 4 reads "Level 4".
    if (devLevelText) devLevelText->SetText("Level " + std::to_string(GameManager::LevelIndex()));
}

}  // namespace KelvadoPuzzle
