/*
 * Tweens an element's uniform scale for pop-ins and runs the caller's completion when the motion
 * ends. Show and Hide share one tween handle, so each kills the running tween before starting its
 * own. Show discards a waiting hide completion, while Hide lets it run.
 */
#include "src/presentation/motion/ScaleAnimation.h"

#include <utility>

#include "engine/core/Log.h"

namespace KelvadoPuzzle {

void ScaleAnimation::Show(float duration, float scaleMultiplier, float delay, engine::Ease easeType,
                          std::function<void()> onCompleted) {
    if (!transform) {
        engine::Log::Error(kMissingTransformMessage);
        if (onCompleted) onCompleted();
        return;
    }
    // Dropped before the kill, because the kill callback of a running hide would otherwise run its
    // completion and mark the page hidden while it is being shown.
    _pendingHide.Drop();
    scaleTween.Kill();
    transform->SetLocalScale(scaleMultiplier);
    scaleTween = engine::Tween::Scale(transform, 1.0f, duration)
                     .SetEase(easeType)
                     .SetDelay(delay)
                     .OnComplete([done = std::move(onCompleted)] {
                         if (done) done();
                     });
}

void ScaleAnimation::Hide(float duration, float delay, std::function<void()> onCompleted) {
    if (!transform) {
        engine::Log::Error(kMissingTransformMessage);
        if (onCompleted) onCompleted();
        return;
    }
    scaleTween.Kill();  // a hide in flight completes here
    std::function<void()> finish = _pendingHide.Arm(std::move(onCompleted));
    // The target is full size, where a finished show already rests, so hiding a settled element
    // changes nothing in size at the end; the completion is what takes the page away.
    scaleTween = engine::Tween::Scale(transform, 1.0f, duration)
                     .SetEase(engine::Ease::OutBack)
                     .SetDelay(delay)
                     .OnComplete(finish)
                     .OnKill(finish);
}

void ScaleAnimation::KillAll() {
    scaleTween.Kill();
    _pendingHide.Finish();  // also when the tween was already dropped without its kill callback
}

}  // namespace KelvadoPuzzle
