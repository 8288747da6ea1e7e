/*
 * Plays the banner's entry, holds it for BannerSeconds, then removes the page and opens the
 * continue offer with the same failure type.
 */
#include "src/shell/pages/OutOfMovesPopup.h"

#include "engine/tween/Tween.h"

#include "src/shell/pages/ContinueOnFailedPopup.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void OutOfMovesPopup::PlayShowAnimation() {
    AudioManager::Play("outOfMoveEnter");
    // With no slide there is no entry to wait for, so the hold starts at once; otherwise it starts
    // after PopupShowDuration.
    if (!animSlide.Transform()) {
        StartCoroutine(DelayedPopupSequence(this));
        return;
    }
    UIPage::PlayShowAnimation();
    engine::Ref<OutOfMovesPopup> self(this);
    engine::Tween::DelayedCall(MoveAnimation::PopupShowDuration, [self] {
        // The page may have been destroyed or deactivated during the slide.
        if (self && self->gameObject().activeInHierarchy()) self->StartCoroutine(DelayedPopupSequence(self));
    }).SetTarget(*this);
}

engine::Routine OutOfMovesPopup::DelayedPopupSequence(engine::Ref<OutOfMovesPopup> self) {
    co_await engine::WaitForSeconds(BannerSeconds);
    if (!self) co_return;
    // Copied out so the callback does not need the page, which is being removed.
    const LevelFailedType type = self->levelFailedType;
    BackHandler::RemoveRecentlyScreen([type] { UIController::ShowPage<ContinueOnFailedPopup>(type); });
}

void OutOfMovesPopup::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    AudioManager::Play("outOfMoveExit");
    UIPage::PlayHideAnimation(std::move(onAnimationComplete));
}

void OutOfMovesPopup::StopAnimations() {
    // The delayed call is targeted at this page and the hold is a coroutine; both must go, or a
    // stopped banner could still open the offer.
    engine::Tween::Kill(*this);
    StopAllCoroutines();
    UIPage::StopAnimations();
}

}  // namespace KelvadoPuzzle
