#pragma once
// Tweens of UI properties through the tweening facility, each with the UI element as its
// target (so killing the target's tweens or destroying it stops them): anchored position and
// its axes, size delta, canvas-group alpha, graphic colour and alpha.

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct UiTweens {
    static Tween AnchorPos(RectTransform& rect, Vec2 to, float duration) { return Tween::AnchorPos(rect, to, duration); }
    static Tween AnchorPosX(RectTransform& rect, float to, float duration) { return Tween::AnchorPosX(rect, to, duration); }
    static Tween AnchorPosY(RectTransform& rect, float to, float duration) { return Tween::AnchorPosY(rect, to, duration); }
    static Tween SizeDelta(RectTransform& rect, Vec2 to, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration) { return Tween::Fade(group, alpha, duration); }
    static Tween Fade(Graphic& graphic, float alpha, float duration) { return Tween::Fade(graphic, alpha, duration); }
    static Tween ColorTo(Graphic& graphic, Color to, float duration) { return Tween::ColorTo(graphic, to, duration); }
};

}  // namespace engine
