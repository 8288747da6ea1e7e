#pragma once
// The logo's staged zoom-in when it is shown: the backdrop grows in, then the two word groups
// pop slightly past full size and settle, each starting before the one before it has ended.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace KelvadoPuzzle {

class LogoIntroAnimator : public engine::Component {
public:
    static constexpr float SettleDuration = 0.1f;
    static constexpr float MatchExtraZoom = 0.2f;

    engine::Ref<engine::RectTransform> background, sortGroup, matchGroup;
    float bgDuration = 0.4f;
    float sortDuration = 0.3f;
    float matchDuration = 0.3f;
    float zoomScale = 1.1f;
    float bgToSortOverlap = 0.5f;
    float sortToMatchOverlap = 0.5f;
    engine::Ease bgEase = engine::Ease::OutBack;
    engine::Ease sortEase = engine::Ease::OutBack;
    engine::Ease matchEase = engine::Ease::OutBack;

    void PlayAnimation();
    const engine::Sequence& sequence() const { return _seq; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void KillAll();

    engine::Sequence _seq;
    engine::Vec3 logoScale{1, 1, 1};
};

}  // namespace KelvadoPuzzle
