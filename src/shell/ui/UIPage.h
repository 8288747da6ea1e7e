#pragma once
// Base of every screen (panel) and dialog (popup) of the game scene. Pages sit as direct
// children of the UIController object and are shown and hidden through it; a page is
// displayed from ActivePage() until its hide animation has finished.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace KelvadoPuzzle {

class UIPage : public engine::Component {
public:
    bool IsPageDisplayed() const { return isPageDisplayed; }
    const std::string& defaultName() const { return _defaultName; }

    virtual void Init() = 0;
    virtual void PlayShowAnimation() = 0;
    // Must call its argument when the page has finished hiding.
    virtual void PlayHideAnimation(std::function<void()> onAnimationComplete) = 0;
    virtual void OnPageResume() {}
    // Close buttons: the touch sound, then the back event.
    virtual void BackClick();
    // Background taps: the back event without a sound.
    virtual void BackgroundClick();
    virtual void StopAnimations() {}
    // What the back event does while a page that handles it itself is open (the booster
    // guide closes on it); nothing by default.
    virtual void OnBackground() {}
    // Showing the level screen page lets the board take taps; showing any other page pauses it.
    virtual bool KeepsBoardPlaying() const { return false; }

    void ActivePage();
    void DeActivePage();
    void SetName();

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
