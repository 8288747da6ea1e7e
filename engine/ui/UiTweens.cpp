/*
 * Tweens a rectangle's size delta through a getter and setter, targeting that same rectangle.
 */
#include "engine/ui/UiTweens.h"

namespace engine {

Tween UiTweens::SizeDelta(RectTransform& rect, Vec2 to, float duration) {
    RectTransform* r = &rect;
    return Tween::To<Vec2>([r] { return r->sizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); }, to, duration)
        .SetTarget(rect);
}

}  // namespace engine
