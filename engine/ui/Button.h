#pragma once
// A button: a selectable that raises `onClick` when pressed and released over it while
// interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks it from code, as a tap would (nothing when not interactable).
    void Press();
};

}  // namespace engine
