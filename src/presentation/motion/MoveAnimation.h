#pragma once
// The slide of panels: in from just above the top of the screen down to where the element
// belongs, and out to just below the bottom, after which it is put back in place for the next
// show. One running tween per element; a new Show or Hide replaces it.

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace KelvadoPuzzle {

class MoveAnimation {
public:
    MoveAnimation() = default;
    // Remembers the element's current local position.
    explicit MoveAnimation(engine::Ref<engine::Transform> transform);

    // `yDirection` is accepted for the callers' sake and not used.
    void Show(float duration, float yDirection, float delay, engine::Ease easeType,
              std::function<void()> onCompleted = {});
    void Hide(float duration, float delay, std::function<void()> onCompleted = {});
    void KillAll();

    engine::Transform* Transform() const { return transform.Get(); }
    engine::Vec3 OriginalPosition() const { return originalPosition; }
    const engine::Tween& tween() const { return moveTween; }

    // Half the root canvas height plus half the element's own: the local y just outside the
    // top edge (positive) or the bottom edge (negative). 0 for a plain transform.
    static float OffScreenY(const engine::Transform& element);

private:
    engine::Ref<engine::Transform> transform;
    engine::Tween moveTween;
    engine::Vec3 originalPosition;
};

}  // namespace KelvadoPuzzle
