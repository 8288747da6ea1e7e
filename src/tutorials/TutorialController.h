#pragma once
// The tutorial registry on the game manager's object: the tutorials registered by their
// components (in registration order), whether a guided tutorial holds the screen (the back
// event, the booster guide's background and a tap on the selected booster are ignored
// meanwhile), and the booster tutorials waiting for the running one to end.

#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "src/progression/save/BoosterType.h"
#include "src/progression/save/TutorialID.h"

namespace KelvadoPuzzle {

class BaseTutorial;
class TutorialOverlayPopup;

class TutorialController : public engine::Component {
public:
    engine::Ref<TutorialOverlayPopup> TutorialOverlay;

    static inline engine::Ref<TutorialController> Instance;
    static inline std::vector<engine::Ref<BaseTutorial>> registeredTutorials;
    static inline std::deque<BoosterType> TutorialQueue;

    static bool TutorialActive() { return _tutorialActive; }

    // Called while the game manager is created.
    void Init();
    static void StartTutorial() { _tutorialActive = true; }
    static void FinishTutorial() { _tutorialActive = false; }
    // The first registered tutorial with that id, initialised first if it is not; or null.
    static BaseTutorial* GetTutorial(TutorialID id);
    static void RegisterTutorial(BaseTutorial& tutorial);
    static void RemoveTutorial(BaseTutorial& tutorial);
    // The overlay of the current controller, or null.
    static TutorialOverlayPopup* Overlay();

protected:
    void OnDestroy() override;

private:
    static inline bool _tutorialActive = false;
};

}  // namespace KelvadoPuzzle
