#pragma once
// A toggle: a selectable with an on/off state flipped by a click; its check graphic shows
// while it is on.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Shown while on (faded to alpha 0 while off).
    Graphic* graphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void ShowGraphic(bool instant);

    bool _isOn = false;
    Ref<Graphic> _graphic;
};

}  // namespace engine
