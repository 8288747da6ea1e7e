#pragma once
// The level screen page: it carries the board's top bar (goals and moves) and the booster
// bar. While it is the page shown, the board accepts taps.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class LevelPanel : public UIPage {
public:
    // The slot the board's top bar is built into.
    engine::Ref<engine::RectTransform> topbar;
    // Publishes the top bar to the board when the page is initialised (installed by the board).
    static inline std::function<void(LevelPanel&)> onInit;
    // Slides the booster bar in (true) or out with the page (installed by the boosters).
    static inline std::function<void(LevelPanel&, bool shown)> onBoosterBarShown;

    void Init() override;
    bool KeepsBoardPlaying() const override { return true; }
    void PlayShowAnimation() override {
        if (onBoosterBarShown) onBoosterBarShown(*this, true);
    }
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override {
        if (onBoosterBarShown) onBoosterBarShown(*this, false);
        if (onAnimationComplete) onAnimationComplete();
    }
};

}  // namespace KelvadoPuzzle
