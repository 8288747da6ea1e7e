#pragma once
// Base of every screen (panel) and dialog (popup) of the game scene. Pages sit as direct
// children of the UIController object and are shown and hidden through it; a page is
// displayed from ActivePage() until its hide animation has finished. A page comes and goes with
// its popup motion: the scale pop of dialogs (`animPopup`) or the slide of banners (`animSlide`),
// set by whoever builds the page; a page with neither shows and hides at once.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "src/presentation/motion/MoveAnimation.h"
#include "src/presentation/motion/ScaleAnimation.h"

namespace KelvadoPuzzle {

class UIPage : public engine::Component {
public:
    bool IsPageDisplayed() const { return isPageDisplayed; }
    const std::string& defaultName() const { return _defaultName; }

    virtual void Init() = 0;
    // Plays the popup motion in. Pages that do more when they show override this and call it.
    virtual void PlayShowAnimation();
    // Must call its argument when the page has finished hiding: plays the popup motion out, or
    // calls it at once without one.
    virtual void PlayHideAnimation(std::function<void()> onAnimationComplete);
    virtual void OnPageResume() {}
    // Close buttons: the touch sound, then the back event.
    virtual void BackClick();
    // Background taps: the back event without a sound.
    virtual void BackgroundClick();
    // Stops the popup motion; a hide in flight still completes, so the page ends up hidden.
    virtual void StopAnimations();
    // What the back event does while a page that handles it itself is open (the booster
    // guide closes on it); nothing by default.
    virtual void OnBackground() {}
    // Showing the level screen page lets the board take taps; showing any other page pauses it.
    virtual bool KeepsBoardPlaying() const { return false; }

    void ActivePage();
    void DeActivePage();
    void SetName();

    // The popup motion (at most one of the two has a transform).
    ScaleAnimation animPopup;
    MoveAnimation animSlide;

protected:
    bool isPageDisplayed = false;

private:
    std::string _defaultName;
};

// Pages that take an argument when shown.
template <class T>
class IPageWithData {
public:
    virtual ~IPageWithData() = default;
    virtual void SetData(T data) = 0;
};

}  // namespace KelvadoPuzzle
