#pragma once
// An empty page that blocks the screen; the back button is ignored while it is shown.

#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class LoadingPopup : public UIPage {
public:
    void Init() override {}
    void PlayShowAnimation() override {}
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override {
        if (onAnimationComplete) onAnimationComplete();
    }
};

}  // namespace KelvadoPuzzle
