/*
 * Adapts the static tutorial registry to two service interfaces, so that callers reach it through
 * the App without depending on the tutorial classes. One service answers from the active flag, the
 * other initialises the controller and starts tutorials by id.
 */
#include "src/tutorials/TutorialSeams.h"

#include <memory>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelTutorials.h"
#include "src/shell/ui/ITutorialState.h"
#include "src/tutorials/BaseTutorial.h"
#include "src/tutorials/TutorialController.h"

namespace KelvadoPuzzle {
namespace {

class TutorialState : public ITutorialState {
public:
    bool IsTutorialActive() const override { return TutorialController::TutorialActive(); }
};

class LevelTutorialStarter : public ILevelTutorials {
public:
    void Init() override {
        // The controller sits on the game manager's object.
        GameManager* gm = GameManager::Instance.Get();
        // Without a game manager, or without a controller on it, this does nothing.
        if (TutorialController* controller = gm ? gm->GetComponent<TutorialController>() : nullptr) controller->Init();
    }
    void StartUnfinished(TutorialID id) override {
        // GetTutorial initialises the tutorial if needed, so IsFinished is asked only afterwards.
        // An unregistered id or a finished tutorial starts nothing.
        BaseTutorial* tutorial = TutorialController::GetTutorial(id);
        if (tutorial && !tutorial->IsFinished()) tutorial->StartTutorial();
    }
};

}  // namespace

void RegisterTutorialSeams(engine::App& app) {
    app.SetService<ITutorialState>(std::make_shared<TutorialState>());
    app.SetService<ILevelTutorials>(std::make_shared<LevelTutorialStarter>());
}

}  // namespace KelvadoPuzzle
