// The game manager's saved properties and the effect of each write: the level reached saves the
// cloud copy at once, the sound, music and vibration switches mark it out of date, the screen
// flag raises ChangeScreen, and a goal write also resets its score; each score write raises its
// Update...Score event once.

#include "src/progression/save/CloudSaveSink.h"
#include "src/progression/save/EventManager.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveDefaults.h"
#include "src/progression/save/SaveKeys.h"
#include "src/puzzle/board/GameManager.h"

namespace KelvadoPuzzle {
namespace {

// The value is stored before the event goes out, so a handler that calls the getter reads the new
// number. The event is raised even when the value has not changed.
void SetScore(std::string_view key, int value, const engine::Event<>& changed) {
    PrefManager::SetInt(key, value);
    changed.Raise();
}

// Read again on each call rather than cached, so the defaults that GameManager::Awake sets apply
// to every later getter.
SaveDefaults Defaults() { return SaveDefaults::Current(); }

}  // namespace

int GameManager::LevelIndex() { return PrefManager::GetInt(SaveKeys::LevelIndex, Defaults().levelIndex); }
// The preference is written before the cloud save is asked for, so a save that reads the store
// finds the new level.
void GameManager::SetLevelIndex(int value) {
    PrefManager::SetInt(SaveKeys::LevelIndex, value);
    SaveCloudSaveNow("level_progress");
}

// The three switches take their fallback from the game settings by way of SaveDefaults, while the
// screen flag and the scores use fixed ones.
bool GameManager::IsSoundEnable() {
    return PrefManager::GetBool(SaveKeys::IsSoundEnable, Defaults().isSoundEnable);
}
void GameManager::SetIsSoundEnable(bool value) {
    PrefManager::SetBool(SaveKeys::IsSoundEnable, value);
    MarkCloudSaveDirty("sound_setting_changed");
}

bool GameManager::IsMusicEnable() {
    return PrefManager::GetBool(SaveKeys::IsMusicEnable, Defaults().isMusicEnable);
}
void GameManager::SetIsMusicEnable(bool value) {
    PrefManager::SetBool(SaveKeys::IsMusicEnable, value);
    MarkCloudSaveDirty("music_setting_changed");
}

bool GameManager::IsVibrateEnable() {
    return PrefManager::GetBool(SaveKeys::IsVibrateEnable, Defaults().isVibrateEnable);
}
void GameManager::SetIsVibrateEnable(bool value) {
    PrefManager::SetBool(SaveKeys::IsVibrateEnable, value);
    MarkCloudSaveDirty("vibration_setting_changed");
}

bool GameManager::IsLevelScreen() { return PrefManager::GetBool(SaveKeys::IsLevelScreen, false); }
// The flag must be stored before the event, because GameManager::ChangeScreen branches on
// IsLevelScreen. Writing the same value again still raises the event.
void GameManager::SetIsLevelScreen(bool value) {
    PrefManager::SetBool(SaveKeys::IsLevelScreen, value);
    EventManager::ChangeScreen.Raise();
}

int GameManager::BlockScore() { return PrefManager::GetInt(SaveKeys::BlockScore, 0); }
void GameManager::SetBlockScore(int value) {
    SetScore(SaveKeys::BlockScore, value, EventManager::UpdateBlockScore);
}
int GameManager::BlockGoalScore() { return PrefManager::GetInt(SaveKeys::BlockGoalScore, 0); }
// The goal goes in first, so handlers of the score event see both numbers up to date. A goal of 24
// stores 24 as goal and as score, and raises UpdateBlockScore once.
void GameManager::SetBlockGoalScore(int value) {
    PrefManager::SetInt(SaveKeys::BlockGoalScore, value);
    SetBlockScore(value);
}

int GameManager::LockScore() { return PrefManager::GetInt(SaveKeys::LockScore, 0); }
void GameManager::SetLockScore(int value) {
    SetScore(SaveKeys::LockScore, value, EventManager::UpdateLockScore);
}
int GameManager::LockGoalScore() { return PrefManager::GetInt(SaveKeys::LockGoalScore, 0); }
// This link runs one way: SetLockScore alone leaves the goal as it is.
void GameManager::SetLockGoalScore(int value) {
    PrefManager::SetInt(SaveKeys::LockGoalScore, value);
    SetLockScore(value);
}

int GameManager::InvisibleScore() { return PrefManager::GetInt(SaveKeys::InvisibleScore, 0); }
void GameManager::SetInvisibleScore(int value) {
    SetScore(SaveKeys::InvisibleScore, value, EventManager::UpdateInvisibleScore);
}
int GameManager::InvisibleGoalScore() { return PrefManager::GetInt(SaveKeys::InvisibleGoalScore, 0); }
// A level without hidden blocks stores 0 in both, and UpdateInvisibleScore is still raised, which
// lets a display drop the number of the level before.
void GameManager::SetInvisibleGoalScore(int value) {
    PrefManager::SetInt(SaveKeys::InvisibleGoalScore, value);
    SetInvisibleScore(value);
}

int GameManager::MovesScore() { return PrefManager::GetInt(SaveKeys::MovesScore, 0); }
void GameManager::SetMovesScore(int value) {
    SetScore(SaveKeys::MovesScore, value, EventManager::UpdateMovesScore);
}
int GameManager::MovesGoalScore() { return PrefManager::GetInt(SaveKeys::MovesGoalScore, 0); }
// The score starts at the full move allowance: with 30 moves, both values are 30.
void GameManager::SetMovesGoalScore(int value) {
    PrefManager::SetInt(SaveKeys::MovesGoalScore, value);
    SetMovesScore(value);
}

}  // namespace KelvadoPuzzle
