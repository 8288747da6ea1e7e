#pragma once
// On the main canvas of the game scene: hides the bottom navigation bar on the level screen
// and matches the canvas to the screen height on wide screens (width otherwise).

#include "engine/core/Event.h"
#include "engine/ui/CanvasScaler.h"

namespace KelvadoPuzzle {

class CanvasController : public engine::Component {
public:
    engine::Ref<engine::GameObject> navigationPanel;
    engine::Ref<engine::CanvasScaler> CanvasScaler;
    bool isTablet = false;

    void ChangeScreen();
    void UpdateCanvasMatch();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedConnection _changeScreen, _resize;
};

}  // namespace KelvadoPuzzle
