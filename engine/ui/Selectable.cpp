/*
 * Derives a control's state from its pointer, selection and interactable flags and tints the
 * target graphic to match. Event handlers change a flag and then call Refresh, which recomputes
 * the state and starts a transition only if it differs or is forced. Selection itself belongs to
 * the event system; the flag here follows OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

Graphic* Selectable::targetGraphic() const {
    // The lookup repeats until a graphic is found, but an explicitly set target, even null, turns
    // it off.
    if (!_targetSet && !_target) _target = Ref<Graphic>(GetComponent<Graphic>());
    return _target.Get();
}

void Selectable::OnEnable() { Refresh(true, true); }

void Selectable::OnDisable() {
    // Cleared so that enabling the control again does not begin in a pressed or highlighted state.
    _pointerDown = _pointerInside = false;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
        es->SetSelectedGameObject(nullptr);
    _hasSelection = false;
    // Reset by hand, along with the tint below, because Refresh does nothing on an inactive
    // control.
    _state = SelectionState::Normal;
    if (Graphic* g = targetGraphic(); g && _transition == Transition::ColorTint) g->CrossFadeColor({1, 1, 1, 1}, 0);
}

void Selectable::SetInteractable(bool v) {
    if (v == _interactable) return;
    _interactable = v;
    if (!v) {
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    Refresh(false);
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && GroupState::Of(gameObject()).interactable;
}

// The order of tests is the priority: a control both selected and under the pointer reports
// Selected, and a held one reports Pressed over both.
SelectionState Selectable::ComputeState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Refresh(bool instant, bool force) {
    if (!isActiveAndEnabled()) return;
    SelectionState s = ComputeState();
    // `_applied` lets the first transition run even though `_state` already starts as Normal.
    if (s == _state && _applied && !force) return;
    _state = s;
    _applied = true;
    DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Graphic* g = targetGraphic();
    if (!g || _transition != Transition::ColorTint) return;
    Color c = _colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = _colors.normalColor; break;
        case SelectionState::Highlighted: c = _colors.highlightedColor; break;
        case SelectionState::Pressed: c = _colors.pressedColor; break;
        case SelectionState::Selected: c = _colors.selectedColor; break;
        case SelectionState::Disabled: c = _colors.disabledColor; break;
    }
    float m = _colors.colorMultiplier;
    // The multiplier scales alpha too: at 0.5 the default pressed colour becomes about 0.392 per
    // channel with alpha 0.5.
    g->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, instant ? 0.0f : _colors.fadeDuration);
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Does not start a selection while the event system is already changing one.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) Select();
    // Recorded even when not interactable; the state stays Disabled, but turns to Pressed if the
    // control becomes interactable while held.
    _pointerDown = true;
    Refresh(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    Refresh(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    Refresh(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    Refresh(false);
}

void Selectable::OnSelect() {
    _hasSelection = true;
    Refresh(false);
}

void Selectable::OnDeselect() {
    _hasSelection = false;
    Refresh(false);
}

}  // namespace engine
