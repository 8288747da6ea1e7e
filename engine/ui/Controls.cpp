/*
 * Implements the button, toggle and slider on top of their shared selectable base. Pointer input
 * is ignored while a control isn't interactable, whereas the toggle's and slider's setters work
 * regardless. State is stored and visuals are updated before an event is raised, so handlers read
 * the new value.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

// --- button -----------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// --- toggle -----------------------------------------------------------------------------------

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic(true);
}

void Toggle::SetGraphic(Graphic* g) {
    _graphic = Ref<Graphic>(g);
    ShowGraphic(true);
}

void Toggle::SetIsOn(bool on) {
    // Setting the same value again raises no event, which also ends the loop when a handler sets
    // the toggle back to the value it was just given.
    if (on == _isOn) return;
    _isOn = on;
    ShowGraphic(false);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic(true);
}

void Toggle::ShowGraphic(bool instant) {
    // The graphic is faded to transparent rather than disabled; changes that notify take 0.1, the
    // others are immediate.
    if (Graphic* g = _graphic.Get()) g->CrossFadeColor({1, 1, 1, _isOn ? 1.0f : 0.0f}, instant ? 0.0f : 0.1f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

// --- slider -----------------------------------------------------------------------------------

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    // Fits the current value to the new range, notifying only if that changes it.
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, true);
}

float Slider::Clamp(float v) const {
    // The limits may be given in reverse, but std::clamp needs them in order.
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    v = std::clamp(v, lo, hi);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    bool changed = c != _value;
    _value = c;
    // Runs even when the value is unchanged, since a new range moves the handle for the same
    // value.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(c);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, a value of 7.5
    // gives 0.25.
    if (_max == _min) return 0;
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetFillRect(RectTransform* r) {
    _fill = Ref<RectTransform>(r);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    _handle = Ref<RectTransform>(r);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = _fill.Get()) {
        // The fill stretches from the left edge to t by its anchors, so it follows its parent's
        // width; the vertical anchors are kept.
        fill->SetAnchors({0, fill->anchorMin().y}, {t, fill->anchorMax().y});
    }
    if (RectTransform* handle = _handle.Get()) {
        handle->SetAnchors({t, handle->anchorMin().y}, {t, handle->anchorMax().y});
    }
}

void Slider::ValueFromPointer(const PointerEventData& e) {
    // Measured across the area the fill (or handle) moves in: its parent's rectangle.
    RectTransform* moving = _fill ? _fill.Get() : _handle.Get();
    auto* area = moving ? RectTransform::From(moving->parent()) : rectTransform();
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!area || !canvas || area->width() <= 0) return;
    Vec2 local = area->InverseTransformPoint(canvas->ScreenToWorld(e.position)).xy();
    // Local x is measured from the pivot, so the left edge is subtracted: for a 200 wide area with
    // xMin at -100, x = 50 gives 0.75.
    SetNormalizedValue(std::clamp((local.x - area->rect().xMin()) / area->width(), 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The value jumps to the pressed point at once, without waiting for a drag.
    if (IsInteractable()) ValueFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) ValueFromPointer(e);
}

}  // namespace engine
