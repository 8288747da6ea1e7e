#pragma once
// Lays out a board: the root object "LevelParent", one box per slot at the slot's position with
// its blocks on their cells, the locks, and the slide of the whole board in from the right.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/puzzle/data/LevelRecords.h"

namespace KelvadoPuzzle {

class BlockController;
class GameManager;

// Local position of cell `index` of a box with `totalItems` cells inside its stack object: the
// cells are centred on the box, one pitch apart, higher cells in front of lower ones. Uses the
// game manager's pitch and depth step (the defaults without one).
engine::Vec3 CalculateStackPosition(int index, int totalItems);
engine::Vec3 CalculateStackPosition(int index, int totalItems, float blockYoffset, float blockZoffset);

class LevelMakerCreateBlock : public engine::Component {
public:
    float defaultOneBlockBoxSize = 1.3f;

    engine::GameObject* LevelParent() const { return _levelParent.Get(); }

    void CreateLevelParent();
    void CreateBlockAndAssignPositions(const AllItems& record);
    BlockController* InitializeBox(const Slot& slot);
    void SetBoxSize(BlockController& box, const Slot& slot);
    void AssignBlocksToStack(const Slot& slot, BlockController& box);
    void FinalizeBlockSetup(BlockController& box, const Slot& slot);
    void SetLockedObjectives(BlockController& box, const Slot& slot);
    static void CreateMoves(const std::vector<Move>& moves);
    engine::GameObject* InstantiateBlock(BlockController& box, engine::Vec3 position, int colorIndex, bool isInvisible);
    void AnimateLevelParent();
    void LoadedLevel();

private:
    engine::Routine RaiseLevelLoadedNextFrame();

    engine::Ref<engine::GameObject> _levelParent;
    engine::Ref<engine::GameObject> _obj;
    engine::Ref<GameManager> _gm;
};

}  // namespace KelvadoPuzzle
