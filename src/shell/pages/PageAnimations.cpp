#include "src/shell/pages/PageAnimations.h"

#include "engine/tween/Tween.h"

namespace KelvadoPuzzle::PageAnimations {

void Kill(engine::Transform& target) { engine::Tween::Kill(target); }

void ScaleIn(engine::Transform& target, float duration) {
    Kill(target);
    target.SetLocalScale(1.02f);
    engine::Tween::Scale(&target, 1.0f, duration).SetEase(engine::Ease::OutBack);
}

void ScaleOut(engine::Transform& target, std::function<void()> onComplete, float duration) {
    Kill(target);
    // The page is hidden when the tween ends; the callback must also run if the tween is
    // dropped, so it is tied to the kill as well as the completion.
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    auto finish = [done] {
        if (auto f = std::exchange(*done, {})) f();
    };
    engine::Tween::Scale(&target, 1.0f, duration).SetEase(engine::Ease::OutBack).OnComplete(finish).OnKill(finish);
}

void SlideIn(engine::RectTransform& target, float duration) {
    Kill(target);
    const engine::Vec2 home = target.anchoredPosition();
    const float parentHeight = target.ParentRect().height;
    target.SetAnchoredPositionY(home.y + parentHeight);
    engine::Tween::AnchorPosY(target, home.y, duration).SetEase(engine::Ease::OutBack);
}

void SlideOut(engine::RectTransform& target, float duration, std::function<void()> onComplete) {
    Kill(target);
    const engine::Vec2 home = target.anchoredPosition();
    const float parentHeight = target.ParentRect().height;
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    auto finish = [done, ref = engine::Ref<engine::RectTransform>(&target), home] {
        if (ref) ref->SetAnchoredPosition(home);  // back to the authored place for the next show
        if (auto f = std::exchange(*done, {})) f();
    };
    engine::Tween::AnchorPosY(target, home.y - parentHeight, duration)
        .SetEase(engine::Ease::InBack)
        .OnComplete(finish)
        .OnKill(finish);
}

}  // namespace KelvadoPuzzle::PageAnimations
