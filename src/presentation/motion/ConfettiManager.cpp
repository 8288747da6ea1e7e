/*
 * Celebrates a won level with two sounds and an effect. The level-complete event plays the first
 * sound at once and schedules the effect and the second sound after playWinDelay, while the
 * closing event cancels what is pending and hides the effect. The component listens only between
 * OnEnable and OnDisable.
 */
#include "src/presentation/motion/ConfettiManager.h"

#include "engine/core/GameObject.h"
#include "src/progression/save/EventManager.h"
#include "src/shell/audio/AudioManager.h"

namespace KelvadoPuzzle {

void ConfettiManager::OnEnable() {
    _open = EventManager::OpenLevelComplete.Subscribe(*this, [this] { WinPaticle(); });
    _close = EventManager::CloseLevelComplete.Subscribe(*this, [this] { HidePaticle(); });
}

void ConfettiManager::OnDisable() {
    _open.Disconnect();
    _close.Disconnect();
}

void ConfettiManager::WinPaticle() {
    AudioManager::Play(AudioManager::Instance() ? AudioManager::Instance()->win1 : "win1");
    // A second win before the first effect started must not play it twice.
    confettiDelayTween.Kill();
    // The delayed call can outlive this component, so it holds a reference that it tests first.
    engine::Ref<ConfettiManager> self(this);
    confettiDelayTween = engine::Tween::DelayedCall(playWinDelay, [self] {
                             if (!self) return;
                             if (self->winEffect) {
                                 self->winEffect->gameObject().SetActive(true);
                                 self->winEffect->Play();
                             }
                             AudioManager::Play(AudioManager::Instance() ? AudioManager::Instance()->win2 : "win2");
                         }).SetUpdate(engine::UpdateType::Unscaled);
}

void ConfettiManager::HidePaticle() {
    // Cancelled first, so a start still pending cannot bring the effect back after it was hidden.
    confettiDelayTween.Kill();
    if (winEffect) {
        winEffect->gameObject().SetActive(false);
        winEffect->Stop();
    }
}

}  // namespace KelvadoPuzzle
