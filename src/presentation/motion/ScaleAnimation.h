#pragma once
// The pop-in of dialogs: the element starts a little larger (or smaller) and settles to its
// normal size. One running tween per element; a new Show or Hide replaces it. A Hide completes
// once even when it is cut short; a Show that replaces it drops it (HideCompletion).

#include <functional>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "src/presentation/motion/HideCompletion.h"

namespace KelvadoPuzzle {

class ScaleAnimation {
public:
    // What pages pass for the standard popup (shown: 1.02x settling over 0.4 s, back-out).
    static constexpr float PopupShowDuration = 0.4f;
    static constexpr float PopupScaleMultiplier = 1.02f;
    static constexpr float PopupHideDuration = 0.01f;

    ScaleAnimation() = default;
    explicit ScaleAnimation(engine::Ref<engine::Transform> transform) : transform(std::move(transform)) {}

    void Show(float duration, float scaleMultiplier, float delay, engine::Ease easeType,
              std::function<void()> onCompleted = {});
    void Hide(float duration, float delay, std::function<void()> onCompleted = {});
    void KillAll();
    // The standard popup motions.
    void ShowPopup(std::function<void()> onCompleted = {}) {
        Show(PopupShowDuration, PopupScaleMultiplier, 0, engine::Ease::OutBack, std::move(onCompleted));
    }
    void HidePopup(std::function<void()> onCompleted = {}) { Hide(PopupHideDuration, 0, std::move(onCompleted)); }

    engine::Transform* Transform() const { return transform.Get(); }
    const engine::Tween& tween() const { return scaleTween; }

private:
    engine::Ref<engine::Transform> transform;
    engine::Tween scaleTween;
    HideCompletion _pendingHide;
};

// Logged when a motion helper has no transform.
inline constexpr const char* kMissingTransformMessage =
    "Transform value cannot be null. Please ensure it is assigned in the Inspector or passed through the constructor.";

}  // namespace KelvadoPuzzle
