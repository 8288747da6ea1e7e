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
    scaleTween.Kill();
    if (_pendingHide) *_pendingHide = {};  // superseded
    _pendingHide.reset();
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
    if (_pendingHide) *_pendingHide = {};  // superseded
    _pendingHide = std::make_shared<std::function<void()>>(std::move(onCompleted));
    scaleTween = engine::Tween::Scale(transform, 1.0f, duration)
                     .SetEase(engine::Ease::OutBack)
                     .SetDelay(delay)
                     .OnComplete([pending = _pendingHide] {
                         if (auto done = std::exchange(*pending, {})) done();
                     });
}

void ScaleAnimation::KillAll() {
    scaleTween.Kill();
    if (auto pending = std::exchange(_pendingHide, nullptr))
        if (auto done = std::exchange(*pending, {})) done();
}

}  // namespace KelvadoPuzzle
