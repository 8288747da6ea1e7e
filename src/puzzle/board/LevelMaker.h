#pragma once
// The level builder's entry point and its steps: goals and colour counts from the level record,
// then the board, each queued on the main-thread dispatcher so they run at the next frame.

#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/puzzle/board/LevelMakerCreateBlock.h"
#include "src/puzzle/data/LevelRecords.h"

namespace KelvadoPuzzle {

class LevelMakerGoal : public engine::Component {
public:
    // Created once with the component and refilled for every level; the level manager's map.
    std::shared_ptr<std::map<int, int>> ColorIndexWithCount = std::make_shared<std::map<int, int>>();

    void SetGoal(const AllItems& record);
    void PopulateColorIndexWithCount(const AllItems& record);
    static int GetTotalBlocksCount(const AllItems& record);
    static int GetTotalInvisibleBlocksCount(const AllItems& record);
    static int GetTotalLockBoxCount(const AllItems& record);
};

class LevelMakerMainThreadActions : public engine::Component {
public:
    void MainThread_SetGoal(const AllItems& record);
    void MainThread_PopulateColorIndexWithCount(const AllItems& record);
    void MainThread_CreateLevelParent();
    void MainThread_CreateBlockAndAssignPositions(const AllItems& record);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<LevelMakerCreateBlock> _createBlock;
    engine::Ref<LevelMakerGoal> _goal;
};

class LevelMaker : public engine::Component {
public:
    static inline engine::Ref<LevelMaker> Instance;

    LevelMakerCreateBlock* levelMakerCreateBlock() const { return _createBlock.Get(); }
    LevelMakerMainThreadActions* MainThreadActions() const { return _actions.Get(); }

    // Queues the goals, the colour counts, the root object and the boxes, in this order.
    void CreateLevelFromPrototype(const AllItems& prototypeLevel);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<LevelMakerCreateBlock> _createBlock;
    engine::Ref<LevelMakerMainThreadActions> _actions;
};

}  // namespace KelvadoPuzzle
