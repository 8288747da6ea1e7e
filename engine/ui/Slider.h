#pragma once
// A slider: a value between a minimum and a maximum shown by a fill rectangle (anchored from
// the left edge to the value) and an optional handle. Pressing or dragging sets the value when
// it is interactable; as a display it is set from code.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
public:
    UiEvent<float> onValueChanged;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    float value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * t); }

    RectTransform* fillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void ValueFromPointer(const PointerEventData& e);

    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
    Ref<RectTransform> _fill, _handle;
};

}  // namespace engine
