/*
 * Gives pages their default behaviour: back and background taps both go to the shared back
 * handler, and the motions use the scale pop if it has a transform, otherwise the slide.
 */
#include "src/shell/ui/UIPage.h"

#include "engine/core/GameObject.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/ui/BackHandler.h"

namespace KelvadoPuzzle {

void UIPage::BackClick() {
    AudioManager::Play("touch");
    BackHandler::BackEvent();
}

void UIPage::BackgroundClick() { BackHandler::BackEvent(); }

void UIPage::PlayShowAnimation() {
    if (animPopup.Transform()) animPopup.ShowPopup();
    else if (animSlide.Transform()) animSlide.ShowPopup();
}

void UIPage::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    // The callback is handed to whichever motion runs; only a page without either calls it here,
    // so the caller hears back just once.
    if (animPopup.Transform()) animPopup.HidePopup(std::move(onAnimationComplete));
    else if (animSlide.Transform()) animSlide.HidePopup(std::move(onAnimationComplete));
    else if (onAnimationComplete) onAnimationComplete();
}

void UIPage::StopAnimations() {
    animPopup.KillAll();
    animSlide.KillAll();
}

void UIPage::ActivePage() {
    gameObject().SetActive(true);
    isPageDisplayed = true;
}

void UIPage::DeActivePage() {
    gameObject().SetActive(false);
    isPageDisplayed = false;
}

// Keeps a copy, so renaming the object later does not change defaultName().
void UIPage::SetName() { _defaultName = gameObject().name(); }

}  // namespace KelvadoPuzzle
