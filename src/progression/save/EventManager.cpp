/*
 * Clears the events through a hand-written list; a new event must be added to it, or its
 * subscriptions survive ClearAll.
 */
#include "src/progression/save/EventManager.h"

namespace KelvadoPuzzle {

void EventManager::ClearAll() {
    for (engine::Event<>* event :
         {&ChangeScreen, &ChangeMusicSetting, &ChangeSoundSetting, &ChangeVibrateSetting, &OpenLevelComplete,
          &CloseLevelComplete, &CreateLevelPrototype, &RestartLevel, &LoadNextLevel, &UpdateMovesScore,
          &UpdateBlockScore, &UpdateLockScore, &UpdateInvisibleScore}) {
        event->Clear();
    }
}

}  // namespace KelvadoPuzzle
