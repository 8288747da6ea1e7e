#include "src/presentation/motion/MoveAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/presentation/motion/ScaleAnimation.h"

namespace KelvadoPuzzle {

MoveAnimation::MoveAnimation(engine::Ref<engine::Transform> t) : transform(std::move(t)) {
    if (transform) originalPosition = transform->localPosition();
}

float MoveAnimation::OffScreenY(const engine::Transform& element) {
    const engine::RectTransform* rect = engine::RectTransform::From(&element);
    if (!rect) return 0;
    engine::Canvas* canvas = element.gameObject().GetComponentInParent<engine::Canvas>();
    float rootHeight = 0;
    if (canvas) {
        if (auto* rootRect = engine::RectTransform::From(&canvas->rootCanvas().transform()))
            rootHeight = rootRect->rect().height;
    }
    return rootHeight / 2 + rect->rect().height / 2;
}

void MoveAnimation::Show(float duration, float /*yDirection*/, float delay, engine::Ease easeType,
                         std::function<void()> onCompleted) {
    if (!transform) {
        engine::Log::Error(kMissingTransformMessage);
        if (onCompleted) onCompleted();
        return;
    }
    // Cut into a running slide, the element is between places: keep the place it belongs at.
    if (moveTween.IsActive()) moveTween.Kill();
    else originalPosition = transform->localPosition();
    if (engine::RectTransform::From(transform.Get())) {
        engine::Vec3 start = originalPosition;
        start.y = OffScreenY(*transform);
        transform->SetLocalPosition(start);
    }
    moveTween = engine::Tween::LocalMoveY(transform, originalPosition.y, duration)
                    .SetEase(easeType)
                    .SetDelay(delay)
                    .OnComplete([done = std::move(onCompleted)] {
                        if (done) done();
                    });
}

void MoveAnimation::Hide(float duration, float delay, std::function<void()> onCompleted) {
    if (!transform) {
        engine::Log::Error(kMissingTransformMessage);
        if (onCompleted) onCompleted();
        return;
    }
    // Cut into a running slide, the element is between places: keep the place it belongs at.
    if (moveTween.IsActive()) moveTween.Kill();
    else originalPosition = transform->localPosition();
    const float targetY = -OffScreenY(*transform);
    engine::Ref<engine::Transform> target = transform;
    const engine::Vec3 home = originalPosition;
    moveTween = engine::Tween::LocalMoveY(transform, targetY, duration)
                    .SetEase(engine::Ease::InBack)
                    .SetDelay(delay)
                    .OnComplete([target, home, done = std::move(onCompleted)] {
                        if (target) target->SetLocalPosition(home);
                        if (done) done();
                    });
}

void MoveAnimation::KillAll() { moveTween.Kill(); }

}  // namespace KelvadoPuzzle
