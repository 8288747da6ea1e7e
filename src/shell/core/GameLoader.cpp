/*
 * Uses one preference key to decide whether the stored level files are wiped.
 */
#include "src/shell/core/GameLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/IoError.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "src/puzzle/data/JsonManager.h"
#include "src/puzzle/data/Paths.h"

namespace KelvadoPuzzle {

void GameLoader::CheckStoredPrefs() {
    if (PrefManager::HasKey(SaveKeys::FirstTime)) return;
    DeleteAllData();
    // Marked after the deletion, so a run that stops in between cleans up again next time. The key
    // is also set when there was no data directory.
    PrefManager::SetInt(SaveKeys::FirstTime, SaveKeys::FirstTimeMarker);
}

void GameLoader::DeleteAllData() {
    engine::DataDirectory* data = Paths::DataDirectory();
    if (!data) return;
    // A level file write still on its way would bring a deleted file back.
    JsonManager::FlushLevelFiles();
    for (std::string_view name : {Paths::CurrentLevelFileName, Paths::RestartLevelFileName}) {
        try {
            data->DeleteIfExists(name);
        } catch (const std::exception& e) {
            // Caught per file, so a failure on the first still lets the second be deleted.
            engine::Log::Error("[Game Loader]: could not delete {0}: {1}", name, e.what());
        }
    }
}

}  // namespace KelvadoPuzzle
