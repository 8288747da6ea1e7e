#pragma once
// The first-run clean-up: on the first run after an install (or after the preference store was
// cleared) the level files left in the data directory are deleted, so the player starts fresh.

#include "engine/core/Component.h"

namespace KelvadoPuzzle {

class GameLoader : public engine::Component {
public:
    void Init() { CheckStoredPrefs(); }
    // Before anything reads progress: without the "FirstTime" key, DeleteAllData() and mark it.
    static void CheckStoredPrefs();
    // Deletes "CurrentLevel.json" and "RestartLevel.json" where they exist.
    static void DeleteAllData();
};

}  // namespace KelvadoPuzzle
