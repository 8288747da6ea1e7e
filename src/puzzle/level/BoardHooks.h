#pragma once
// Seams through which the board reaches the subsystems built on top of it (boosters, tutorials,
// skins, lives, coins, the store, the undo log, the developer overlay). Each hook is empty until
// its owner installs it on the App's BoardHooks service; an empty hook does nothing. The comment
// names what each one calls; TODO marks those whose owner does not exist yet.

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
    std::function<void()> checkStoredPrefs;        // GameLoader.CheckStoredPrefs
    std::function<void()> initSkins;               // TODO: SkinController.Init (skins are not built yet)
    std::function<void()> initBoosters;            // BoosterController.Init
    std::function<void()> initTutorials;           // TODO: TutorialController.Init (tutorials are not built yet)
    std::function<void()> initPurchaseBridge;      // TODO: KelvadoPurchaseBridge.Initialize (the store is not built yet)
    std::function<void()> registerDevPanel;        // DevPanelEnabler.RegisterPanel
    std::function<void(const std::string&)> setDevLevelText;  // DevPanelEnabler.SetDevLevelText

    // --- boosters ---
    std::function<void(bool)> setBoosterRaycastBlocker;       // BoosterController.SetRaycastBlocker
    std::function<void()> boosterLevelStarted;                // BoosterUIController.OnLevelStarted
    std::function<void(BlockController&)> applyBoosterToElement;  // BoosterController.ApplyToElement
    std::function<void(BlockController&)> shuffleBox;         // BlockController.ApplyOnSuffle
    std::function<void(int level)> unlockBoostersDueAt;       // BoosterController.UnlockBooster of each due

    // --- tutorials ---
    std::function<void()> checkTutorial;  // TODO: GameManager.CheckTutorial (tutorials are not built yet)

    // --- progression ---
    std::function<void(int)> addLife;          // LivesSystem.AddLife
    std::function<void(int)> addPendingCoins;  // CoinManager.PendingCoinAddition += n

    // --- undo log ---
    std::function<void()> resetUndoActions;  // UndoManager.ResetUndoActions
    std::function<void(BlockController& source, BlockController& target, int transferBlocks, int colorIndex)>
        addMoveToList;                                          // UndoManager.AddMoveToList
    std::function<void(const std::vector<Move>&)> updateMoves;  // UndoManager.UpdateMoves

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
