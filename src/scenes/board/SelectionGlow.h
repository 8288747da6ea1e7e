#pragma once
// The look of a selected box: its rim brightens and a warm glow rises behind the lifted run,
// fading in while the box is the board's selection and out once it is not (a move, a cancel,
// another box chosen). It only reads the board's input; the lift itself is SelectionAnimation's.

#include "engine/core/Component.h"
#include "engine/world/SpriteRenderer.h"

namespace KelvadoPuzzle {

class ActionController;

class SelectionGlow : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.15f;

    engine::Ref<engine::SpriteRenderer> rim;   // sliced like the box body, sized to it
    engine::Ref<engine::SpriteRenderer> glow;  // a soft light near the box's top

    float Strength() const { return _strength; }

protected:
    void LateUpdate() override;

private:
    bool IsSelected();

    engine::Ref<ActionController> _input;
    float _strength = 0;
};

}  // namespace KelvadoPuzzle
