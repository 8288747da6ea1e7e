#include "src/shell/pages/LevelCompletePanel.h"

#include "engine/audio/AudioSystem.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void LevelCompletePanel::Init() {
    if (continueButton) continueButton->onClick.SetListener("LevelCompletePanel.Continue", [this] { OnContinue(); });
}

void LevelCompletePanel::PlayShowAnimation() {
    if (continueButton) {
        anim.Kill();
        anim = engine::Tween::Scale(&continueButton->transform(), 1.1f, 1.0f)
                   .SetEase(engine::Ease::InOutSine)
                   .SetLoops(-1, engine::LoopType::Yoyo);
    }
    StartCoroutine(CloseLevelCompleteAfterDelay(this));
}

engine::Routine LevelCompletePanel::CloseLevelCompleteAfterDelay(engine::Ref<LevelCompletePanel> self) {
    co_await engine::WaitForSeconds(self->autoCloseInSeconds);
    if (self) self->CloseLevelComplete();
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
    if (continueButton) continueButton->transform().SetLocalScale(1.0f);
}

}  // namespace KelvadoPuzzle
