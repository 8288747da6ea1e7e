/*
 * Turns a level record into four build steps that run later on the main thread. LevelMaker queues
 * them through LevelMakerMainThreadActions, whose Update empties the dispatcher. The goal steps
 * write the counters to GameManager and the colour counts to LevelManager; the board steps are
 * passed to LevelMakerCreateBlock. All these components are looked up on the same object in Awake.
 */
#include "src/puzzle/board/LevelMaker.h"

#include <exception>

#include "engine//core/Log.h"
#include "engine/core/GameObject.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/data/LevelGoals.h"
#include "src/puzzle/level/Dispatcher.h"

namespace KelvadoPuzzle {

// --- LevelMakerGoal ---

int LevelMakerGoal::GetTotalBlocksCount(const AllItems& record) { return LevelGoals::GetTotalBlocksCount(record); }
int LevelMakerGoal::GetTotalInvisibleBlocksCount(const AllItems& record) {
    return LevelGoals::GetTotalInvisibleBlocksCount(record);
}
int LevelMakerGoal::GetTotalLockBoxCount(const AllItems& record) { return LevelGoals::GetTotalLockBoxCount(record); }

// Each goal setter also resets its score and raises that score's event. OnLevelGoalLoaded comes
// last, so its handlers find all four goals in place.
void LevelMakerGoal::SetGoal(const AllItems& record) {
    GameManager::SetMovesGoalScore(record.levelMeta.levelConditions.totalMoves);
    GameManager::SetBlockGoalScore(GetTotalBlocksCount(record));
    GameManager::SetInvisibleGoalScore(GetTotalInvisibleBlocksCount(record));
    GameManager::SetLockGoalScore(GetTotalLockBoxCount(record));
    LevelManager::OnLevelGoalLoaded.Raise();
}

void LevelMakerGoal::PopulateColorIndexWithCount(const AllItems& record) {
    // The map is refilled in place because the level manager shares it; without the clear, colours
    // of the previous level would remain.
    ColorIndexWithCount->clear();
    for (const auto& [color, count] : LevelGoals::ColorIndexWithCount(record))
        (*ColorIndexWithCount)[color] = count;
    LevelManager::SetColorIndexes(ColorIndexWithCount);
}

// --- LevelMakerMainThreadActions ---

void LevelMakerMainThreadActions::Awake() {
    _createBlock = GetComponent<LevelMakerCreateBlock>();
    _goal = GetComponent<LevelMakerGoal>();
}

void LevelMakerMainThreadActions::Update() {
    // A step that throws is logged here, so the exception does not leave the frame update.
    try {
        Dispatcher::Instance().InvokePending();
    } catch (const std::exception& e) {
        engine::Log::Error("[LevelMaker]: a queued build step failed: {0}", e.what());
    }
}

void LevelMakerMainThreadActions::MainThread_SetGoal(const AllItems& record) {
    engine::Ref<LevelMakerGoal> goal = _goal;
    // The step runs after this call has returned, so it keeps its own copy of the record, and a
    // Ref that it tests in case the component is gone by then.
    Dispatcher::Instance().Invoke([goal, record] {
        if (goal) goal->SetGoal(record);
    });
}

void LevelMakerMainThreadActions::MainThread_PopulateColorIndexWithCount(const AllItems& record) {
    engine::Ref<LevelMakerGoal> goal = _goal;
    Dispatcher::Instance().Invoke([goal, record] {
        if (goal) goal->PopulateColorIndexWithCount(record);
    });
}

void LevelMakerMainThreadActions::MainThread_CreateLevelParent() {
    engine::Ref<LevelMakerCreateBlock> createBlock = _createBlock;
    Dispatcher::Instance().Invoke([createBlock] {
        if (createBlock) createBlock->CreateLevelParent();
    });
}

void LevelMakerMainThreadActions::MainThread_CreateBlockAndAssignPositions(const AllItems& record) {
    engine::Ref<LevelMakerCreateBlock> createBlock = _createBlock;
    Dispatcher::Instance().Invoke([createBlock, record] {
        if (createBlock) createBlock->CreateBlockAndAssignPositions(record);
    });
}

// --- LevelMaker ---

void LevelMaker::Awake() {
    Instance = this;
    _createBlock = GetComponent<LevelMakerCreateBlock>();
    _actions = GetComponent<LevelMakerMainThreadActions>();
}

void LevelMaker::OnDestroy() {
    // A newer builder that has replaced this one stays published.
    if (Instance.Identity() == this) Instance.Reset();
}

void LevelMaker::CreateLevelFromPrototype(const AllItems& prototypeLevel) {
    if (!_actions) return;
    // The root must be queued before the boxes, which are created as its children. The goals come
    // first, so the counters are set before the board appears.
    _actions->MainThread_SetGoal(prototypeLevel);
    _actions->MainThread_PopulateColorIndexWithCount(prototypeLevel);
    _actions->MainThread_CreateLevelParent();
    _actions->MainThread_CreateBlockAndAssignPositions(prototypeLevel);
}

}  // namespace KelvadoPuzzle
