/*
 * Slides a UI element in from above and out below, around the local position where it belongs.
 * Show jumps the element to its start height and tweens it down to that position; Hide tweens it
 * out and then puts it back. Both first settle the stored position through RememberPlace, which
 * also stops a running tween, so that a place halfway along a slide is not taken for home.
 */
#include "src/presentation/motion/MoveAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/presentation/motion/ScaleAnimation.h"

namespace KelvadoPuzzle {

MoveAnimation::MoveAnimation(engine::Ref<engine::Transform> t, Travel travel) : transform(std::move(t)), travel(travel) {
    if (transform) originalPosition = transform->localPosition();
}

// With a root canvas 1920 high and an element 600 high this gives 960 + 300 = 1260. Without a
// canvas only half the element's own height is left.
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

// In ParentHeight travel, a home y of 50 under a parent 1920 high starts the show at 1970, and
// BelowY ends the hide at -1870.
float MoveAnimation::AboveY(const engine::RectTransform& rect) const {
    if (travel == Travel::ParentHeight) return originalPosition.y + rect.ParentRect().height;
    return OffScreenY(rect);
}

float MoveAnimation::BelowY() const {
    const engine::RectTransform* rect = engine::RectTransform::From(transform.Get());
    if (travel == Travel::ParentHeight) return originalPosition.y - (rect ? rect->ParentRect().height : 0);
    return -OffScreenY(*transform);
}

// Cut into a running slide, the element is between places: keep the place it belongs at.
void MoveAnimation::RememberPlace() {
    if (moveTween.IsActive()) moveTween.Kill();
    else originalPosition = transform->localPosition();
}

void MoveAnimation::Show(float duration, float /*yDirection*/, float delay, engine::Ease easeType,
                         std::function<void()> onCompleted) {
    if (!transform) {
        engine::Log::Error(kMissingTransformMessage);
        if (onCompleted) onCompleted();
        return;
    }
    // Must come before RememberPlace: killing a running hide fires its kill callback, which still
    // moves the element home but then finds no completion to run.
    _pendingHide.Drop();
    RememberPlace();
    if (const engine::RectTransform* rect = engine::RectTransform::From(transform.Get())) {
        engine::Vec3 start = originalPosition;
        start.y = AboveY(*rect);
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
    RememberPlace();  // a hide in flight completes here
    // Ended or cut short, the element goes back in place for the next show.
    auto backInPlace = [target = transform, home = originalPosition,
                        done = _pendingHide.Arm(std::move(onCompleted))] {
        if (target) target->SetLocalPosition(home);
        done();
    };
    // The same callback serves both endings. If it is called twice, it sets the same position
    // again and the completion runs only the first time.
    moveTween = engine::Tween::LocalMoveY(transform, BelowY(), duration)
                    .SetEase(engine::Ease::InBack)
                    .SetDelay(delay)
                    .OnComplete(backInPlace)
                    .OnKill(backInPlace);
}

void MoveAnimation::KillAll() {
    moveTween.Kill();
    _pendingHide.Finish();
}

}  // namespace KelvadoPuzzle
