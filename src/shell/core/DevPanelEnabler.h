#pragma once
// The developer overlay (level skipping and reloads): registered by the game manager and kept
// hidden. Its actions exist only in development builds; release builds compile the overlay
// out, and it is never shown in either.

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace KelvadoPuzzle {

class DevPanelEnabler {
public:
    // Stores both and hides the panel.
    static void RegisterPanel(engine::GameObject* panel, engine::Text* devLevelText);
    // The label shows "Level " followed by the level index.
    static void SetDevLevelText();
    static bool IsDevPanelDisplayed() { return false; }
    // Whether the developer actions are compiled into this build.
    static constexpr bool DevActionsAvailable() {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }

private:
    static engine::Ref<engine::GameObject> panel;
    static engine::Ref<engine::Text> devLevelText;
};

}  // namespace KelvadoPuzzle
