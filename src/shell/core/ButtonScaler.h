#pragma once
// Press feedback of a button: the target shrinks a little while pressed and springs back on
// release. Header-only so that any page can add one without a link dependency.

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace KelvadoPuzzle {

class ButtonScaler : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    // The press depths pages use for their two button shapes.
    static constexpr float RectangleScale = 0.95f;
    static constexpr float RoundScale = 0.85f;

    float scaleDownValue = 0.9f;
    float tweenDuration = 0.1f;
    engine::Ref<engine::Transform> targetTransform;  // its own transform when not set

    void SetScaleValue(float value) { scaleDownValue = value; }

    void OnPointerDown(engine::PointerEventData&) override { ScaleTo(scaleDownValue, engine::Ease::OutQuad); }
    void OnPointerUp(engine::PointerEventData&) override { ScaleTo(1.0f, engine::Ease::OutBack); }

    // Adds a scaler to the object (or reuses its own) with the given press depth.
    static ButtonScaler& AddTo(engine::GameObject& object, float scaleDownValue) {
        ButtonScaler& scaler = object.GetOrAddComponent<ButtonScaler>();
        scaler.SetScaleValue(scaleDownValue);
        return scaler;
    }

protected:
    void Awake() override {
        if (!targetTransform) targetTransform = &transform();
    }
    void OnDestroy() override { _tween.Kill(); }

private:
    // A new press or release replaces the running one, so the two never fight over the scale.
    void ScaleTo(float scale, engine::Ease ease) {
        if (!targetTransform) return;
        _tween.Kill();
        _tween = engine::Tween::Scale(targetTransform, scale, tweenDuration).SetEase(ease);
    }

    engine::Tween _tween;
};

}  // namespace KelvadoPuzzle
