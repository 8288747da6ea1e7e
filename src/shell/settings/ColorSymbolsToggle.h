#pragma once
// The "Colour symbols" switch of the settings: a pair of objects, [0] shown while symbols are
// on and [1] while off; tapping either flips the stored choice. Boxes built after the change
// (the next level) draw their blocks' symbols accordingly; blocks already on a board follow at
// once.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace KelvadoPuzzle {

class ColorSymbolsToggle : public engine::Component {
public:
    std::array<engine::Ref<engine::GameObject>, 2> toggleSprites;

    void OnClick();
    void UpdateUI();

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace KelvadoPuzzle
