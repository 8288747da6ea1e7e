#pragma once
// The home screen: the top bar (coin counter, lives box, settings) and the level button
// ("Level {n}") slide in when it shows, then the coins earned since the last visit fly into the
// counter, then a newly reached background skin is announced; the play button opens the level
// preview. Boosters granted here fly into the level
// button, which bursts with particles as each one arrives.

#include <functional>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "src/progression/coins/CoinUIController.h"
#include "src/progression/skins/BackgroundSkinData.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class HomePanel : public UIPage {
public:
    static constexpr float TopBarShownY = -159, TopBarHiddenY = 112;
    static constexpr float LevelButtonShownY = 560, LevelButtonHiddenY = -170;
    static constexpr double CoinAnimationTimeoutSeconds = 5.0;

    engine::Ref<engine::RectTransform> topBar, levelButton;
    // The burst on the level button when a booster granted on the home screen flies into it.
    engine::Ref<engine::ParticleSystem> levelButtonPartical;
    engine::Ref<engine::Text> levelText;
    engine::Ref<CoinUIController> coinUIController;
    engine::Ref<engine::Button> CoinBoxButton, LivesBoxButton, LevelPlayButton, SettingButton;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;
    void StopAnimations() override;

    void LevelButtonClick();
    void OnCoinBox();
    void OnLivesBoxClick();
    void OnSetting();
    // One burst of the level button's particles (a booster icon has arrived on it).
    void PlayLevelButtonParticles();
    bool IsArrivalRunning() const { return showCoinRoutine.IsRunning(); }

private:
    static engine::Routine ShowCoinAnimationRoutine(engine::Ref<HomePanel> self);
    static engine::Routine ShowSkinUnlocked(BackgroundSkinData skin);
    void StopCoinAnimation();

    engine::Coroutine showCoinRoutine;
};

}  // namespace KelvadoPuzzle
