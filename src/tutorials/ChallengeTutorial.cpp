#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/shell/ui/UIController.h"
#include "src/tutorials/ChallengeIntroPopup.h"
#include "src/tutorials/LevelTutorials.h"
#include "src/tutorials/TutorialController.h"

namespace KelvadoPuzzle {

void ChallengeTutorial::Init() {
    if (isInitialised) return;
    isInitialised = true;
    if (IsFinished()) return;
    engine::Ref<ChallengeTutorial> self(this);
    _unlocked = GameManager::Unlocked.Subscribe(*this, [self](const ChallengeTutorialData& entry) {
        if (self) self->OnChallengeUnlocked(entry);
    });
}

void ChallengeTutorial::OnChallengeUnlocked(const ChallengeTutorialData& entry) {
    if (entry.challengeType != _challengeType) return;
    data = entry;
    StartTutorial();
}

void ChallengeTutorial::StartTutorial() {
    engine::Ref<ChallengeTutorial> self(this);
    _shown = GameManager::onChallangeShown.Subscribe(*this, [self] { if (self) self->TutorialComplete(); });
    TutorialController::StartTutorial();
    // The level-start announcement comes as the level screen is being entered; a popup shown
    // before the level page would be dropped from the back history when that page opens, and
    // could then never close. It opens once the board is built and shown, or at once when the
    // level screen is up already (the developer action).
    if (UIController::IsPageDisplayedByClassName("LevelPanel") && !GameManager::BlockControllers.empty()) {
        ShowIntroPopup();
        return;
    }
    _levelLoaded = LevelManager::LevelLoaded.Subscribe(*this, [self] {
        if (!self) return;
        self->_levelLoaded.Disconnect();
        self->ShowIntroPopup();
    });
}

void ChallengeTutorial::ShowIntroPopup() { UIController::ShowPage<ChallengeIntroPopup>(data); }

void ChallengeTutorial::TutorialComplete() {
    _unlocked.Disconnect();
    _shown.Disconnect();
    _levelLoaded.Disconnect();
    FinishTutorial();
}

void ChallengeTutorial::FinishTutorial() {
    TutorialController::FinishTutorial();
    WriteRecord();
}

}  // namespace KelvadoPuzzle
