#include "src/presentation/motion/ScaleAnimation.h"

#include "engine/core/Log.h"

namespace KelvadoPuzzle {

void ScaleAnimation::Show(float duration, float scaleMultiplier, float delay, engine::Ease easeType,
                          std::function<void()> onCompleted) {
    if (!transform) {
        engine::Log::Error(kMissingTransformMessage);
        if (onCompleted) onCompleted();
        return;
    }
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
    scaleTween.Kill();
    scaleTween = engine::Tween::Scale(transform, 1.0f, duration)
                     .SetEase(engine::Ease::OutBack)
                     .SetDelay(delay)
                     .OnComplete([done = std::move(onCompleted)] {
                         if (done) done();
                     });
}

void ScaleAnimation::KillAll() { scaleTween.Kill(); }

}  // namespace KelvadoPuzzle
