#pragma once
// Seams through which the board reaches subsystems that are built later (boosters, tutorials,
// skins, lives, coins, the store, the undo log, the developer overlay). Each hook is empty until
// its owner installs it on the App's BoardHooks service; an empty hook does nothing.

#include <functional>
#include <string>
#include <vector>

#include "src/puzzle/data/LevelRecords.h"

namespace engine {
class App;
}

namespace KelvadoPuzzle {

class BlockController;

struct BoardHooks {
    // --- game manager creation, in call order ---
    std::function<void()> checkStoredPrefs;        // FIXME: GameLoader.CheckStoredPrefs (start-up issue)
    std::function<void()> initSkins;               // FIXME: SkinController.Init (skins issue)
    std::function<void()> initBoosters;            // FIXME: BoosterController.Init (booster issue)
    std::function<void()> initTutorials;           // FIXME: TutorialController.Init (tutorial issue)
    std::function<void()> initPurchaseBridge;      // FIXME: KelvadoPurchaseBridge.Initialize (store issue)
    std::function<void()> registerDevPanel;        // FIXME: DevPanelEnabler.RegisterPanel (start-up issue)
    std::function<void(const std::string&)> setDevLevelText;  // FIXME: DevPanelEnabler.SetDevLevelText

    // --- boosters ---
    std::function<void(bool)> setBoosterRaycastBlocker;       // FIXME: BoosterController.SetRaycastBlocker
    std::function<void()> boosterLevelStarted;                // FIXME: BoosterUIController.OnLevelStarted
    std::function<void(BlockController&)> applyBoosterToElement;  // FIXME: BoosterController.ApplyToElement
    std::function<void(BlockController&)> shuffleBox;         // FIXME: BlockController.ApplyOnSuffle (shuffle booster)

    // --- tutorials ---
    std::function<void()> checkTutorial;  // FIXME: GameManager.CheckTutorial (tutorial issue)

    // --- progression ---
    std::function<void(int)> addLife;          // FIXME: LivesSystem.AddLife (lives issue)
    std::function<void(int)> addPendingCoins;  // FIXME: CoinManager.PendingCoinAddition += n (coins issue)

    // --- undo log ---
    std::function<void()> resetUndoActions;  // FIXME: UndoManager.ResetUndoActions (undo issue)
    std::function<void(BlockController& source, BlockController& target, int transferBlocks, int colorIndex)>
        addMoveToList;                                          // FIXME: UndoManager.AddMoveToList
    std::function<void(const std::vector<Move>&)> updateMoves;  // FIXME: UndoManager.UpdateMoves

    // The hooks of the app (created empty on first use).
    static BoardHooks& Of(engine::App& app);
    // The hooks of the current App; a process-wide empty set when there is no App.
    static BoardHooks& Current();
};

// Calls a hook when it is installed.
template <class F, class... A>
void CallHook(const F& hook, A&&... args) {
    if (hook) hook(std::forward<A>(args)...);
}

}  // namespace KelvadoPuzzle
