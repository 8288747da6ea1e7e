/*
 * Reads and writes the saved properties through PrefManager and follows each write with its
 * effect: a cloud call for the level and the switches, an event for the screen flag and the
 * scores. Setters store the value before the effect, so whoever reacts can read the new one back.
 * Old and new values are not compared, so writing the same value again repeats the effect.
 */
#include "src/progression/save/GamePrefs.h"

#include "src/progression/save/CloudSaveSink.h"
#include "src/progression/save/EventManager.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"

namespace KelvadoPuzzle {
namespace {

// One copy for the whole process, not tied to an App.
GamePrefsDefaults& MutableDefaults() {
    static GamePrefsDefaults defaults;
    return defaults;
}

// The event carries no value, so listeners have to read the score back; raising it before SetInt
// would show them the old one.
void SetScore(std::string_view key, int value, const engine::Event<>& changed) {
    PrefManager::SetInt(key, value);
    changed.Raise();
}

}  // namespace

// Replaces the whole set. Defaults are not written to the store, so a later change alters what
// missing keys read as and leaves stored values alone.
void GamePrefs::SetDefaults(const GamePrefsDefaults& defaults) { MutableDefaults() = defaults; }
const GamePrefsDefaults& GamePrefs::Defaults() { return MutableDefaults(); }

int GamePrefs::LevelIndex() { return PrefManager::GetInt(SaveKeys::LevelIndex, Defaults().levelIndex); }
void GamePrefs::SetLevelIndex(int value) {
    PrefManager::SetInt(SaveKeys::LevelIndex, value);
    // Comes after the local write, so an upload that reads the store at once finds the new level.
    SaveCloudSaveNow("level_progress");
}

bool GamePrefs::IsSoundEnable() { return PrefManager::GetBool(SaveKeys::IsSoundEnable, Defaults().isSoundEnable); }
void GamePrefs::SetIsSoundEnable(bool value) {
    PrefManager::SetBool(SaveKeys::IsSoundEnable, value);
    MarkCloudSaveDirty("sound_setting_changed");
}

bool GamePrefs::IsMusicEnable() { return PrefManager::GetBool(SaveKeys::IsMusicEnable, Defaults().isMusicEnable); }
void GamePrefs::SetIsMusicEnable(bool value) {
    PrefManager::SetBool(SaveKeys::IsMusicEnable, value);
    MarkCloudSaveDirty("music_setting_changed");
}

bool GamePrefs::IsVibrateEnable() {
    return PrefManager::GetBool(SaveKeys::IsVibrateEnable, Defaults().isVibrateEnable);
}
void GamePrefs::SetIsVibrateEnable(bool value) {
    PrefManager::SetBool(SaveKeys::IsVibrateEnable, value);
    MarkCloudSaveDirty("vibration_setting_changed");
}

// The fallback is a fixed false, not one of the GamePrefsDefaults.
bool GamePrefs::IsLevelScreen() { return PrefManager::GetBool(SaveKeys::IsLevelScreen, false); }
void GamePrefs::SetIsLevelScreen(bool value) {
    PrefManager::SetBool(SaveKeys::IsLevelScreen, value);
    EventManager::ChangeScreen.Raise();
}

int GamePrefs::BlockScore() { return PrefManager::GetInt(SaveKeys::BlockScore, 0); }
void GamePrefs::SetBlockScore(int value) { SetScore(SaveKeys::BlockScore, value, EventManager::UpdateBlockScore); }
int GamePrefs::BlockGoalScore() { return PrefManager::GetInt(SaveKeys::BlockGoalScore, 0); }
// SetBlockGoalScore(12) stores 12 as goal and as score and raises UpdateBlockScore once; a later
// SetBlockScore(9) leaves the goal at 12.
void GamePrefs::SetBlockGoalScore(int value) {
    PrefManager::SetInt(SaveKeys::BlockGoalScore, value);
    SetBlockScore(value);
}

int GamePrefs::LockScore() { return PrefManager::GetInt(SaveKeys::LockScore, 0); }
void GamePrefs::SetLockScore(int value) { SetScore(SaveKeys::LockScore, value, EventManager::UpdateLockScore); }
int GamePrefs::LockGoalScore() { return PrefManager::GetInt(SaveKeys::LockGoalScore, 0); }
// The goal is stored first, so a listener to UpdateLockScore already reads the new goal beside the
// new score.
void GamePrefs::SetLockGoalScore(int value) {
    PrefManager::SetInt(SaveKeys::LockGoalScore, value);
    SetLockScore(value);
}

int GamePrefs::InvisibleScore() { return PrefManager::GetInt(SaveKeys::InvisibleScore, 0); }
void GamePrefs::SetInvisibleScore(int value) {
    SetScore(SaveKeys::InvisibleScore, value, EventManager::UpdateInvisibleScore);
}
int GamePrefs::InvisibleGoalScore() { return PrefManager::GetInt(SaveKeys::InvisibleGoalScore, 0); }
void GamePrefs::SetInvisibleGoalScore(int value) {
    PrefManager::SetInt(SaveKeys::InvisibleGoalScore, value);
    SetInvisibleScore(value);
}

int GamePrefs::MovesScore() { return PrefManager::GetInt(SaveKeys::MovesScore, 0); }
void GamePrefs::SetMovesScore(int value) { SetScore(SaveKeys::MovesScore, value, EventManager::UpdateMovesScore); }
int GamePrefs::MovesGoalScore() { return PrefManager::GetInt(SaveKeys::MovesGoalScore, 0); }
// Overwrites MovesScore as well, so code that sets both must write the goal first and the score
// after it.
void GamePrefs::SetMovesGoalScore(int value) {
    PrefManager::SetInt(SaveKeys::MovesGoalScore, value);
    SetMovesScore(value);
}

}  // namespace KelvadoPuzzle
