#include "src/shell/pages/OutOfMovesPopup.h"

#include "engine/tween/Tween.h"

#include "src/shell/pages/ContinueOnFailedPopup.h"
#include "src/shell/pages/PageAnimations.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void OutOfMovesPopup::PlayShowAnimation() {
    AudioManager::Play("outOfMoveEnter");
    if (!slideTarget) {
        StartCoroutine(DelayedPopupSequence(this));
        return;
    }
    PageAnimations::SlideIn(*slideTarget, 0.25f);
    engine::Ref<OutOfMovesPopup> self(this);
    engine::Tween::DelayedCall(0.25f, [self] {
        if (self && self->gameObject().activeInHierarchy()) self->StartCoroutine(DelayedPopupSequence(self));
    }).SetTarget(*this);
}

engine::Routine OutOfMovesPopup::DelayedPopupSequence(engine::Ref<OutOfMovesPopup> self) {
    co_await engine::WaitForSeconds(BannerSeconds);
    if (!self) co_return;
    const LevelFailedType type = self->levelFailedType;
    BackHandler::RemoveRecentlyScreen([type] { UIController::ShowPage<ContinueOnFailedPopup>(type); });
}

void OutOfMovesPopup::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    AudioManager::Play("outOfMoveExit");
    if (slideTarget) PageAnimations::SlideOut(*slideTarget, 0.2f, std::move(onAnimationComplete));
    else if (onAnimationComplete) onAnimationComplete();
}

void OutOfMovesPopup::StopAnimations() {
    engine::Tween::Kill(*this);
    StopAllCoroutines();
}

}  // namespace KelvadoPuzzle
