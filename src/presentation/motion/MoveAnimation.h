#pragma once
// The slide of panels: in from above the screen down to where the element belongs, and out
// below the screen, after which it is put back in place for the next show. One running tween
// per element; a new Show or Hide replaces it. A Hide completes once even when it is cut short;
// a Show that replaces it drops it (HideCompletion).

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "src/presentation/motion/HideCompletion.h"

namespace KelvadoPuzzle {

class MoveAnimation {
public:
    // How far a slide goes. `ScreenEdge`: from just above the top edge of the screen and out to
    // just below its bottom edge. `ParentHeight`: one height of the element's parent rectangle
    // above and below the place it belongs (the level flow popups' slide, which starts further
    // out and so enters the screen a moment later).
    enum class Travel { ScreenEdge, ParentHeight };

    // What pages pass for the standard popup slide (shown over 0.25 s, back-out; hidden over 0.2 s).
    static constexpr float PopupShowDuration = 0.25f;
    static constexpr float PopupHideDuration = 0.2f;

    MoveAnimation() = default;
    // Remembers the element's current local position.
    explicit MoveAnimation(engine::Ref<engine::Transform> transform, Travel travel = Travel::ScreenEdge);

    // `yDirection` is accepted for the callers' sake and not used.
    void Show(float duration, float yDirection, float delay, engine::Ease easeType,
              std::function<void()> onCompleted = {});
    void Hide(float duration, float delay, std::function<void()> onCompleted = {});
    void KillAll();
    // The standard popup slide.
    void ShowPopup(std::function<void()> onCompleted = {}) {
        Show(PopupShowDuration, 1, 0, engine::Ease::OutBack, std::move(onCompleted));
    }
    void HidePopup(std::function<void()> onCompleted = {}) { Hide(PopupHideDuration, 0, std::move(onCompleted)); }

    engine::Transform* Transform() const { return transform.Get(); }
    engine::Vec3 OriginalPosition() const { return originalPosition; }
    const engine::Tween& tween() const { return moveTween; }

    // Half the root canvas height plus half the element's own: the local y just outside the
    // top edge (positive) or the bottom edge (negative). 0 for a plain transform.
    static float OffScreenY(const engine::Transform& element);

private:
    // The local y a show starts from (UI rectangles only) and the one a hide goes to.
    float AboveY(const engine::RectTransform& rect) const;
    float BelowY() const;
    void RememberPlace();

    engine::Ref<engine::Transform> transform;
    Travel travel = Travel::ScreenEdge;
    engine::Tween moveTween;
    engine::Vec3 originalPosition;
    HideCompletion _pendingHide;
};

}  // namespace KelvadoPuzzle
