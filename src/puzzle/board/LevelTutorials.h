#pragma once
// What the game manager asks of the tutorials, which sit above the board: set up their
// controller while the game manager is created, and start a level's guided tutorial. The
// composition root registers it; without it no tutorial runs (the normal state of board tests).

#include "src/progression/save/TutorialID.h"

namespace KelvadoPuzzle {

class ILevelTutorials {
public:
    virtual ~ILevelTutorials() = default;
    virtual void Init() = 0;  // TutorialController.Init
    // Starts the registered tutorial with this id unless it is finished.
    virtual void StartUnfinished(TutorialID id) = 0;
};

}  // namespace KelvadoPuzzle
