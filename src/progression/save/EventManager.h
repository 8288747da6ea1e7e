#pragma once
// The process-wide parameterless events between the parts of the game. Owners raise them
// synchronously on the main thread; components subscribe while they are enabled.

#include "engine/core/Event.h"

namespace KelvadoPuzzle {

struct EventManager {
    // Raised by the game manager on its first frame and on every write of "IsLevelScreen".
    static inline engine::Event<> ChangeScreen;
    // Raised by the settings toggles.
    static inline engine::Event<> ChangeMusicSetting;
    static inline engine::Event<> ChangeSoundSetting;
    static inline engine::Event<> ChangeVibrateSetting;
    // Raised by the level top bar on a win, and by the level-complete panel when it closes.
    static inline engine::Event<> OpenLevelComplete;
    static inline engine::Event<> CloseLevelComplete;
    // Declared for the level editor; nothing raises or handles it.
    static inline engine::Event<> CreateLevelPrototype;
    // Raised by the retry of the level-failed popup.
    static inline engine::Event<> RestartLevel;
    // Raised by the level manager when the level screen opens.
    static inline engine::Event<> LoadNextLevel;
    // Raised by the score setters (GameManager).
    static inline engine::Event<> UpdateMovesScore;
    static inline engine::Event<> UpdateBlockScore;
    static inline engine::Event<> UpdateLockScore;
    static inline engine::Event<> UpdateInvisibleScore;

    // Drops every subscription (tests, and a full restart of the game).
    static void ClearAll();
};

}  // namespace KelvadoPuzzle
