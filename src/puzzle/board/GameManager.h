#pragma once
// The spine of the puzzle: the game-wide state (input mode, level reached, goal counters of the
// running level, the boxes of the board, the active colour palette, the board templates) and
// the switch between the home screen and the level screen. Reached through `Instance`.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "src/puzzle/board/ColorPalette.h"
#include "src/puzzle/level/GameMode.h"
#include "src/puzzle/level/GameSettings.h"

namespace KelvadoPuzzle {

class BlockController;
class LevelManager;

class GameManager : public engine::Component {
public:
    // --- scene settings ---
    GameSettings gameSettings;
    PaletteManager paletteManager;
    engine::Ref<engine::Canvas> mainCanvas;
    engine::Template blockBoxTemplate;
    engine::Template blockTemplate;
    engine::Template checkAnimationTemplate;
    float blockYoffset = 1.01f;
    float blockZoffset = 0.5f;

    const GameSettings& GameSettingsAsset() const { return gameSettings; }
    const ColorPalette& CurrentColorPalette() const { return currentColorPalette; }
    engine::Canvas* MainCanvas() const { return mainCanvas.Get(); }
    const engine::Template& BlockBoxTemplate() const { return blockBoxTemplate; }
    const engine::Template& BlockTemplate() const { return blockTemplate; }
    const engine::Template& CheckAnimationTemplate() const { return checkAnimationTemplate; }
    float BlockYoffset() const { return blockYoffset; }
    float BlockZoffset() const { return blockZoffset; }
    // The level manager on the same object (found at creation).
    LevelManager* LevelManagerComponent() const { return _levelManager.Get(); }

    // --- static state ---
    static inline engine::Ref<GameManager> Instance;
    // Every box of the current level in creation order; a box's index is its position here.
    static inline std::vector<engine::Ref<BlockController>> BlockControllers;
    // Boxes whose render order was lowered for the shuffle booster.
    static inline std::vector<engine::Ref<BlockController>> BlockSortOrderList;

    static GameMode GetGameMode() { return gameMode; }
    static void SetGameMode(GameMode newMode) { gameMode = newMode; }

    // The box at a position of BlockControllers, or nullptr.
    static BlockController* BoxAt(int index);

    // --- persisted properties (preference store; GameManagerPrefs.cpp) ---
    static int LevelIndex();
    static void SetLevelIndex(int value);
    static bool IsSoundEnable();
    static void SetIsSoundEnable(bool value);
    static bool IsMusicEnable();
    static void SetIsMusicEnable(bool value);
    static bool IsVibrateEnable();
    static void SetIsVibrateEnable(bool value);
    static bool IsLevelScreen();
    static void SetIsLevelScreen(bool value);
    static int BlockScore();
    static void SetBlockScore(int value);
    static int BlockGoalScore();
    static void SetBlockGoalScore(int value);
    static int LockScore();
    static void SetLockScore(int value);
    static int LockGoalScore();
    static void SetLockGoalScore(int value);
    static int InvisibleScore();
    static void SetInvisibleScore(int value);
    static int InvisibleGoalScore();
    static void SetInvisibleGoalScore(int value);
    static int MovesScore();
    static void SetMovesScore(int value);
    static int MovesGoalScore();
    static void SetMovesGoalScore(int value);

    // --- operations ---
    void ChangeScreen();
    void SetColorPalette(int paletteID);
    static bool IsInternetConnection();
    // TODO: tutorial start rules arrive with the tutorial framework; until then these go
    // through the tutorial hook (CheckTutorial) or do nothing.
    void CheckTutorial();
    void TryStartChallengeTutorial() {}
    void DevTryStartChallengeTutorial() {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    static inline GameMode gameMode = GameMode::Pause;

    ColorPalette currentColorPalette;
    engine::Ref<LevelManager> _levelManager;
    engine::ScopedConnection _changeScreen;
};

}  // namespace KelvadoPuzzle
