/*
 * Shows the result of a win and leads home by two routes, the continue button and the delayed
 * close, which meet in CloseLevelComplete. FlyCoins reads the balance and the pending coins once
 * and works out from them the amount each coin shows on arrival. CloseLevelComplete hides the
 * pages and clears the level-screen flag before it raises its event, so listeners find the flag
 * already changed.
 */
#include "src/shell/pages/LevelCompletePanel.h"

#include "engine/audio/AudioSystem.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void LevelCompletePanel::Init() {
    if (continueButton) continueButton->onClick.SetListener("LevelCompletePanel.Continue", [this] { OnContinue(); });
}

// With the level index at 8 the title reads "Level 7 Complete!".
void LevelCompletePanel::PlayShowAnimation() {
    // The win has been recorded: the level index already names the next level.
    if (titleText) titleText->SetText("Level " + std::to_string(GameManager::LevelIndex() - 1) + " Complete!");
    FlyCoins();
    if (continueButton) {
        anim.Kill();
        // The pulse loops without end (-1), so it stops only when StopAnimations or the next show
        // kills it.
        anim = engine::Tween::Scale(&continueButton->transform(), 1.1f, 1.0f)
                   .SetEase(engine::Ease::InOutSine)
                   .SetLoops(-1, engine::LoopType::Yoyo);
    }
    StartCoroutine(CloseLevelCompleteAfterDelay(this));
}

engine::Routine LevelCompletePanel::CloseLevelCompleteAfterDelay(engine::Ref<LevelCompletePanel> self) {
    co_await engine::WaitForSeconds(self->autoCloseInSeconds);
    // The panel may be destroyed during the delay, so the Ref is tested before the close.
    if (self) self->CloseLevelComplete();
}

void LevelCompletePanel::FlyCoins() {
    const int balance = CoinManager::GoldCoin(), earned = CoinManager::PendingCoinAddition();
    if (rewardText) rewardText->SetText("+" + std::to_string(earned));
    if (walletText) walletText->SetText(std::to_string(balance));
    for (auto& t : _coinTweens) t.Kill();
    _coinTweens.clear();
    // The texts are already set by now; without a wallet to fly to or coins earned, the flying
    // coins stay where they are.
    if (!wallet || earned <= 0) return;
    // The display only: the wallet itself is credited when the coins reach it on the home screen.
    const engine::Vec3 target = wallet->position();
    const int shown = static_cast<int>(flyingCoins.size());
    for (int i = 0; i < shown; ++i) {
        engine::RectTransform* coin = flyingCoins[static_cast<std::size_t>(i)].Get();
        if (!coin) continue;
        const engine::Vec3 start = coin->localPosition();
        engine::Ref<engine::RectTransform> ref = coin;
        engine::Ref<engine::Text> text = walletText;
        // Multiplying before dividing makes the last coin land on the exact total: a balance of
        // 100, 50 earned and three coins give 116, 133 and 150. An empty slot is skipped but still
        // counts as a share.
        const int upTo = balance + earned * (i + 1) / shown;
        // Staggered starts make the coins arrive in order, the first after 0.85 s and the next
        // after 0.94 s, so the wallet text only counts upwards.
        _coinTweens.push_back(engine::Tween::Move(coin, target, 0.5f)
                                  .SetDelay(0.35f + 0.09f * static_cast<float>(i))
                                  .SetEase(engine::Ease::InQuad)
                                  .OnComplete([ref, text, start, upTo] {
                                      if (ref) ref->SetLocalPosition(start);  // back behind the reward
                                      if (text) text->SetText(std::to_string(upTo));
                                  }));
    }
}

void LevelCompletePanel::OnContinue() {
    AudioManager::Play("touch");
    CloseLevelComplete();
}

void LevelCompletePanel::CloseLevelComplete() {
    UIController::HidePage<LevelCompletePanel>();
    UIController::HidePage<LevelPanel>();
    GameManager::SetIsLevelScreen(false);
    EventManager::CloseLevelComplete.Raise();
}

void LevelCompletePanel::PlayHideAnimation(std::function<void()> onAnimationComplete) {
    StopAnimations();
    if (engine::App* app = engine::App::TryCurrent()) engine::AudioSystem::For(*app).StopSounds();
    if (onAnimationComplete) onAnimationComplete();
}

void LevelCompletePanel::StopAnimations() {
    anim.Kill();
    // Completed rather than killed, so that the callbacks run: each coin returns to its start and
    // the wallet text takes its last amount. A kill would leave coins in mid-flight, and the next
    // show would record those places as their starts.
    for (auto& t : _coinTweens) t.Complete();
    _coinTweens.clear();
    // The pulse can be cut off at any size up to 1.1, so the normal scale is set again.
    if (continueButton) continueButton->transform().SetLocalScale(1.0f);
}

}  // namespace KelvadoPuzzle
