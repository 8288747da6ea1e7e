#pragma once
// The win confetti: a first sound when the level-complete panel opens, then, after a short
// delay on real time, the particle effect with a second sound. Closing the panel first
// cancels what has not yet happened.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"

namespace KelvadoPuzzle {

class ConfettiManager : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> winEffect;
    engine::Ref<engine::Camera> cameraUI;  // kept for the authored data; not used
    float playWinDelay = 0.5f;

    void WinPaticle();
    void HidePaticle();
    const engine::Tween& confettiDelay() const { return confettiDelayTween; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween confettiDelayTween;
    engine::Connection _open, _close;
};

}  // namespace KelvadoPuzzle
