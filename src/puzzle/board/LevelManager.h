#pragma once
// The level on the board: builds it from the level store through the level builder, restarts
// it, tears it down when the player leaves the level screen, keeps the blocks left per colour
// and answers whether any useful move is left.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/util/Random.h"

namespace KelvadoPuzzle {

class BlockController;

class LevelManager : public engine::Component {
public:
    static inline engine::Ref<LevelManager> Instance;
    // Colour index to the blocks of that colour still on the board (the level builder's map).
    static inline std::shared_ptr<std::map<int, int>> ColorIndexWithCount = std::make_shared<std::map<int, int>>();
    // One frame after the board's entry animation finished.
    static inline engine::Event<> LevelLoaded;
    // After the goal counters of a level were set.
    static inline engine::Event<> OnLevelGoalLoaded;

    void Init() { Instance = this; }
    void CreateLevel();
    void RestartLevel();
    void LoadNextLevel();
    static void OpenLevelPlay();
    void ChangeScreen();
    void SetCurrentLevel(engine::GameObject* level) { _currentLevel = level; }
    engine::GameObject* CurrentLevel() const { return _currentLevel.Get(); }
    static void SetColorIndexes(std::shared_ptr<std::map<int, int>> colorIndexWithCount) {
        ColorIndexWithCount = std::move(colorIndexWithCount);
    }
    // Adds countToRemove (negative to remove) to a colour's count, clamped at 0; unknown colours are ignored.
    static void UpdateColorIndexWithCount(int colorIndex, int countToRemove);
    bool IsMatchAvailable() const { return IsMatchAvailableOn(BlockControllersCopy()); }
    static bool IsMatchAvailableOn(const std::vector<engine::Ref<BlockController>>& boxes);
    // The recolor booster's (old, new) colour pair on the level's tally, with the game's random
    // source: a random colour with blocks turned into a colour still on the board where one
    // exists. The tally moves the old colour's count to the new one; (0, 0) and the tally
    // untouched when no pair exists.
    static std::pair<int, int> RecolorIndexes();
    static std::pair<int, int> RecolorIndexes(std::map<int, int>& tally, engine::Random& random);

    // Developer overlay actions.
    void ReloadDev() { RestartLevel(); }
    void PrevLevelDev();
    void NextLevelDev();
    void OnDevLevelLoaded();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::vector<engine::Ref<BlockController>> BlockControllersCopy();
    void DestroyCurrentLevel();

    engine::Ref<engine::GameObject> _currentLevel;
    engine::ScopedConnection _restart, _next, _screen, _devLoaded;
};

}  // namespace KelvadoPuzzle
