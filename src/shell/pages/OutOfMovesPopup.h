#pragma once
// The out-of-moves banner: it slides in when the moves run out (or no move is left), stays for
// a second, then makes way for the continue offer.

#include "src/puzzle/level/PageFramework.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class OutOfMovesPopup : public UIPage, public IPageWithData<LevelFailedType> {
public:
    static constexpr double BannerSeconds = 1.0;

    LevelFailedType levelFailedType = LevelFailedType::NoMoves;

    void Init() override {}
    void SetData(LevelFailedType type) override { levelFailedType = type; }
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;
    void StopAnimations() override;

private:
    static engine::Routine DelayedPopupSequence(engine::Ref<OutOfMovesPopup> self);
};

}  // namespace KelvadoPuzzle
