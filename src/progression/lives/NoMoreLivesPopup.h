#pragma once
// The dialog shown when the player wants lives: the count, the countdown to the next one, a
// ticking clock, and a refill to the maximum for coins (or the shop when the coins fall short).
// It closes itself once the lives are full.

#include <functional>

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/progression/lives/LivesStatus.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class NoMoreLivesPopup : public UIPage {
public:
    static constexpr const char* ShopPopupClassName = "ShopPopup";
    static constexpr float ClockTickInterval = 1.0f;
    static constexpr float ClockTickDegrees = -90.0f;
    static constexpr float ClockTickDuration = 0.3f;

    int refillCoins = 0;
    int freeLivesCount = 0;
    engine::Ref<engine::Text> refillCoinText, freeLives, livesTitle, livesCount, livesTimer, livesCoinText;
    engine::Ref<engine::Transform> livesWatchLine;
    engine::Ref<engine::Button> onBackButton, onCloseButton, onCoinBox, onRefillCoins;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;
    void OnPageResume() override;
    void StopAnimations() override;

    void OnStatusChanged(const LivesStatus& status);
    void OnCoinBox();
    void RefillLives();
    void SetFreeLivesData();
    void SetRefillerData();
    void StartClockAnimation();
    void StopClockAnimation();
    bool IsClockRunning() const { return _clockRoutine.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine ClockTickRoutine(engine::Ref<NoMoreLivesPopup> self);
    void HideThenShowShop();

    engine::Coroutine _clockRoutine;
    engine::Tween _handTween;
    engine::Connection _statusChanged;
};

}  // namespace KelvadoPuzzle
