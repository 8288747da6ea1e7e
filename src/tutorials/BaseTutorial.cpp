/*
 * Ties a tutorial's lifetime to its component and keeps its completion in the preference store,
 * where a missing record reads as 0, unfinished.
 */
#include "src/tutorials/BaseTutorial.h"

#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "src/tutorials/TutorialController.h"

namespace KelvadoPuzzle {

bool BaseTutorial::IsFinished() const { return PrefManager::GetInt(SaveKeys::Tutorial(tutorialId), 0) == 1; }

void BaseTutorial::WriteRecord() const {
    if (!IsFinished()) PrefManager::SetInt(SaveKeys::Tutorial(tutorialId), 1);
}

void BaseTutorial::OnEnable() {
    // Registration comes first, so the controller already knows the tutorial when Init() runs.
    TutorialController::RegisterTutorial(*this);
    Init();
}

void BaseTutorial::OnDisable() { TutorialController::RemoveTutorial(*this); }

}  // namespace KelvadoPuzzle
