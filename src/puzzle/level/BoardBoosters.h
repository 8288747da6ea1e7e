#pragma once
// The board's calls into the boosters: creating them with the game manager, the tap blocker
// while a level ends, the start of a level, a tap on a box while a booster is selected, the
// shuffle of a box out of colour matches, and the developer jump's unlocks. The boosters
// register the implementation.

namespace KelvadoPuzzle {

class BlockController;

class IBoardBoosters {
public:
    virtual ~IBoardBoosters() = default;
    virtual void InitBoosters() = 0;                         // BoosterController.Init
    virtual void SetRaycastBlocker(bool active) = 0;         // BoosterController.SetRaycastBlocker
    virtual void LevelStarted() = 0;                         // BoosterUIController.OnLevelStarted
    virtual void ApplyToElement(BlockController& box) = 0;   // BoosterController.ApplyToElement
    virtual void ShuffleBox(BlockController& box) = 0;       // BlockController.ApplyOnSuffle
    virtual void UnlockBoostersDueAt(int level) = 0;         // BoosterController.UnlockBooster of each due
};

}  // namespace KelvadoPuzzle
