#include "src/puzzle/board/LevelManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/tween/Tween.h"
#include "engine/util/Numbers.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelMaker.h"
#include "src/puzzle/board/LevelTopBarLink.h"
#include "src/puzzle/data/JsonManager.h"
#include "src/puzzle/level/BoardBoosters.h"
#include "src/puzzle/level/GameShell.h"
#include "src/puzzle/level/UndoLog.h"
#include "src/puzzle/rules/BoardState.h"
#include "src/puzzle/rules/RecolorRules.h"

namespace KelvadoPuzzle {

void LevelManager::OnEnable() {
    engine::Ref<LevelManager> self(this);
    _restart = EventManager::RestartLevel.Subscribe(*this, [self] { if (self) self->RestartLevel(); });
    _next = EventManager::LoadNextLevel.Subscribe(*this, [self] { if (self) self->LoadNextLevel(); });
    _screen = EventManager::ChangeScreen.Subscribe(*this, [self] { if (self) self->ChangeScreen(); });
}

void LevelManager::OnDisable() {
    _restart.Disconnect();
    _next.Disconnect();
    _screen.Disconnect();
    _devLoaded.Disconnect();
}

void LevelManager::OnDestroy() {
    if (Instance.Identity() == this) Instance.Reset();
}

void LevelManager::DestroyCurrentLevel() {
    if (!_currentLevel) return;
    engine::Tween::Kill(engine::Ref<engine::Transform>(&_currentLevel->transform()));
    engine::Destroy(_currentLevel);
    _currentLevel.Reset();
}

void LevelManager::ChangeScreen() {
    if (GameManager::IsLevelScreen()) {
        EventManager::LoadNextLevel.Raise();
        return;
    }
    DestroyCurrentLevel();
}

void LevelManager::LoadNextLevel() {
    GameManager::SetGameMode(GameMode::Playing);
    CreateLevel();
}

void LevelManager::CreateLevel() {
    if (auto* undo = engine::UseService<IUndoLog>()) undo->Reset();
    DestroyCurrentLevel();
    // A missing, stale or damaged "CurrentLevel.json" is rebuilt from the level list once;
    // when that fails too the level screen stays empty rather than retrying without end.
    int levelIndex = GameManager::LevelIndex();
    std::optional<AllItems> record = JsonManager::LoadCurrentLevel(levelIndex);
    if (record) {
        if (LevelMaker* maker = LevelMaker::Instance.Get()) maker->CreateLevelFromPrototype(*record);
        else engine::Log::Error("[LevelManager]: no level builder to build level {0}", levelIndex);
    }
    if (auto* shell = engine::UseService<IGameShell>()) shell->SetDevLevelText(std::to_string(levelIndex));
}

void LevelManager::RestartLevel() {
    int levelIndex = GameManager::LevelIndex();
    if (!JsonManager::IsAvailableInAllLevels(levelIndex)) {
        LevelFileRead restart = JsonManager::ReadRestartLevel();
        if (restart.Ready() && restart.record.levelIndex == levelIndex && JsonManager::RestoreRestartLevel()) {
            CreateLevel();
            return;
        }
    }
    engine::Ref<LevelManager> self(this);
    JsonManager::FromResourceToCurrentLevel(levelIndex, [self] {
        if (self) self->CreateLevel();
    });
}

void LevelManager::OpenLevelPlay() {
    std::optional<AllItems> record = JsonManager::LoadCurrentLevel(GameManager::LevelIndex());
    if (!record) return;
    if (LevelMaker* maker = LevelMaker::Instance.Get()) {
        if (auto* actions = maker->MainThreadActions()) actions->MainThread_SetGoal(*record);
    }
}

void LevelManager::UpdateColorIndexWithCount(int colorIndex, int countToRemove) {
    if (!ColorIndexWithCount) return;
    auto it = ColorIndexWithCount->find(colorIndex);
    if (it == ColorIndexWithCount->end()) return;
    it->second = std::max(0, engine::SaturatingAdd(it->second, countToRemove));
}

std::vector<engine::Ref<BlockController>> LevelManager::BlockControllersCopy() { return GameManager::BlockControllers; }

bool LevelManager::IsMatchAvailableOn(const std::vector<engine::Ref<BlockController>>& boxes) {
    BoardState board;
    board.boxes.reserve(boxes.size());
    for (const auto& box : boxes)
        if (box) board.boxes.push_back(box->Data().State());
    return board.IsMatchAvailable();
}

void LevelManager::PrevLevelDev() {
    int level = GameManager::LevelIndex();
    if (level <= 1) return;
    GameManager::SetLevelIndex(level - 1);
    engine::Ref<LevelManager> self(this);
    _devLoaded = OnLevelGoalLoaded.Subscribe(*this, [self] { if (self) self->OnDevLevelLoaded(); });
    CreateLevel();
}

void LevelManager::NextLevelDev() {
    GameManager::SetLevelIndex(GameManager::LevelIndex() + 1);
    if (auto* boosters = engine::UseService<IBoardBoosters>()) boosters->UnlockBoostersDueAt(GameManager::LevelIndex());
    if (GameManager* gm = GameManager::Instance.Get()) gm->TryStartChallengeTutorial();
    engine::Ref<LevelManager> self(this);
    _devLoaded = OnLevelGoalLoaded.Subscribe(*this, [self] { if (self) self->OnDevLevelLoaded(); });
    CreateLevel();
}

void LevelManager::OnDevLevelLoaded() {
    _devLoaded.Disconnect();
    RefreshTopBarGoals();
}

std::pair<int, int> LevelManager::RecolorIndexes(std::map<int, int>& tally, engine::Random& random) {
    std::optional<std::pair<int, int>> pair = ChooseRecolor(tally, random);
    if (!pair) engine::Log::Warning("No valid colors left to recolor.");
    return pair.value_or(std::make_pair(0, 0));
}

std::pair<int, int> LevelManager::RecolorIndexes() {
    if (!ColorIndexWithCount) ColorIndexWithCount = std::make_shared<std::map<int, int>>();
    return RecolorIndexes(*ColorIndexWithCount, engine::GameRandom());
}

}  // namespace KelvadoPuzzle
