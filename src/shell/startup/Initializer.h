#pragma once
// First component of the start-up scene: makes sure taps reach the UI (an event system
// exists) and keeps its object alive across scene loads.

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace KelvadoPuzzle {

class Initializer : public engine::Component {
public:
    engine::Ref<engine::EventSystem> eventSystem;

protected:
    void Awake() override;
};

}  // namespace KelvadoPuzzle
