#pragma once
// The level screen page: it carries the board's top bar (goals and moves) and the booster
// bar, which slides in and out with it (through the App's IBoosterScreen). While it is the
// page shown, the board accepts taps.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class LevelPanel : public UIPage {
public:
    // The slot the board's top bar is built into.
    engine::Ref<engine::RectTransform> topbar;

    void Init() override {}
    bool KeepsBoardPlaying() const override { return true; }
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;
};

}  // namespace KelvadoPuzzle
