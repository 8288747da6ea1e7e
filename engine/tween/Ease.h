#pragma once
// Easing curves for tweens: the standard Penner family (linear, sine, quad, cubic, quart, quint,
// expo, circ, back, elastic, bounce; in, out, in-out). An ease is a plain value, so settings and
// parameters can carry one.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Tweens that name no ease use this one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back eases overshoot (about 10 %).
inline constexpr float kBackOvershoot = 1.70158f;

// The eased progress for t in [0, 1]. Every ease gives exactly 0 at 0 and exactly 1 at 1, so a
// tween's first and last steps land on its start and end values. Back and elastic leave [0, 1]
// in between.
float EaseValue(Ease ease, float t, float overshoot = kBackOvershoot);

const char* ToString(Ease ease);

}  // namespace engine
