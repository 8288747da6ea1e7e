#include "src/presentation/motion/LogoIntroAnimator.h"

namespace KelvadoPuzzle {

void LogoIntroAnimator::Awake() { logoScale = transform().localScale(); }

void LogoIntroAnimator::OnEnable() { PlayAnimation(); }

void LogoIntroAnimator::OnDisable() {
    KillAll();
    transform().SetLocalScale(logoScale);
}

// The settle tweens run outside the sequence, so they are killed with the groups' own tweens.
void LogoIntroAnimator::KillAll() {
    _seq.Kill();
    for (auto* group : {background.Get(), sortGroup.Get(), matchGroup.Get()})
        if (group) engine::Tween::Kill(*group);
}

void LogoIntroAnimator::PlayAnimation() {
    KillAll();
    for (auto* group : {background.Get(), sortGroup.Get(), matchGroup.Get()})
        if (group) group->SetLocalScale(0.0f);

    // Each word group overshoots, then settles to full size in a short tween of its own.
    auto popAndSettle = [](engine::Ref<engine::RectTransform> group, float peak, float duration, engine::Ease ease) {
        engine::Ref<engine::Transform> t(group.Get());
        return engine::Tween::Scale(t, peak, duration).SetEase(ease).OnComplete([t] {
            if (t) engine::Tween::Scale(t, 1.0f, SettleDuration);
        });
    };

    _seq = engine::Tween::Sequence();
    const float sortAt = bgDuration * bgToSortOverlap;
    const float matchAt = sortAt + sortDuration * sortToMatchOverlap;
    if (background)
        _seq.Insert(0, engine::Tween::Scale(engine::Ref<engine::Transform>(background.Get()), 1.0f, bgDuration)
                           .SetEase(bgEase));
    if (sortGroup) _seq.Insert(sortAt, popAndSettle(sortGroup, zoomScale, sortDuration, sortEase));
    if (matchGroup) _seq.Insert(matchAt, popAndSettle(matchGroup, zoomScale + MatchExtraZoom, matchDuration, matchEase));
    _seq.Play();
}

}  // namespace KelvadoPuzzle
