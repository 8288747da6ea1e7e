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
#include "src/puzzle/board/ChallengeTutorialDatabase.h"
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
    ChallengeTutorialDatabase challengeTutorialDatabase;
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
    // A challenge introduction is due (the first entry of the database at this level), and
    // the player has closed its intro popup.
    using ChallangeCallback = engine::Event<const ChallengeTutorialData&>;
    static inline ChallangeCallback Unlocked;
    static inline engine::Event<> onChallangeShown;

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
    // The level-start check, run each time the level screen becomes current: the guided
    // tutorial of levels 1 and 2 (through the tutorials' seam), then the challenge check.
    void CheckTutorial();
    // Announces the first challenge entry introduced at the current level.
    void TryStartChallengeTutorial();
    // Developer action for a button: the challenge check alone.
    void DevTryStartChallengeTutorial() { TryStartChallengeTutorial(); }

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
