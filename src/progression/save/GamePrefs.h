#pragma once
// The saved properties of the game manager with the effect of each write: the level reached
// (saves the cloud copy at once), the sound, music and vibration switches (mark the cloud copy
// out of date), the screen flag (raises ChangeScreen) and the goal counters of the running
// level (a goal write also resets its score; each score write raises its Update...Score event
// once). The game manager's properties forward here.

namespace KelvadoPuzzle {

// What missing keys read as; the game manager sets these from its game settings asset at
// creation, before anything reads progress.
struct GamePrefsDefaults {
    int levelIndex = 1;
    int coins = 0;
    bool isSoundEnable = true;
    bool isMusicEnable = true;
    bool isVibrateEnable = true;
};

class GamePrefs {
public:
    static void SetDefaults(const GamePrefsDefaults& defaults);
    static const GamePrefsDefaults& Defaults();

    static int LevelIndex();
    static void SetLevelIndex(int value);  // cloud save at once: "level_progress"

    static bool IsSoundEnable();
    static void SetIsSoundEnable(bool value);  // marks "sound_setting_changed"
    static bool IsMusicEnable();
    static void SetIsMusicEnable(bool value);  // marks "music_setting_changed"
    static bool IsVibrateEnable();
    static void SetIsVibrateEnable(bool value);  // marks "vibration_setting_changed"

    static bool IsLevelScreen();
    static void SetIsLevelScreen(bool value);  // raises ChangeScreen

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
};

}  // namespace KelvadoPuzzle
