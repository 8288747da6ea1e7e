#pragma once
// Base of the interactive controls: an interactable switch (also governed by canvas groups),
// the state the control is in (normal, highlighted, pressed, selected, disabled) and a colour
// tint of its target graphic per state, faded over the colour block's duration. Pressing an
// interactable selectable makes it the selected element of the event system.

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
};

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v);
    // Interactable, enabled on an active object, and allowed by every canvas group above.
    bool IsInteractable() const;

    Transition transition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; Refresh(true); }
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& c) { _colors = c; Refresh(true); }
    // The graphic the tint applies to; the graphic on the same object unless set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { _target = Ref<Graphic>(g); _targetSet = true; Refresh(true, true); }

    SelectionState currentSelectionState() const { return _state; }
    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }

    // Makes this the selected element of the event system.
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Catches canvas-group changes, which send no notification.
    void Update() override { Refresh(false); }
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Recomputes the state and transitions when it changed (or always, with `force`).
    void Refresh(bool instant, bool force = false);

private:
    SelectionState ComputeState() const;

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    mutable Ref<Graphic> _target;
    bool _targetSet = false;
    SelectionState _state = SelectionState::Normal;
    bool _pointerInside = false, _pointerDown = false, _hasSelection = false;
    bool _applied = false;
};

}  // namespace engine
