/*
 * Builds the level store's file paths by joining fixed file names onto the current App's data
 * directory. The directory is looked up again on every call, so no path is cached from one App to
 * the next.
 */
#include "src/puzzle/data/Paths.h"

#include <stdexcept>

#include "engine/core/App.h"
#include "engine/platform/DataDirectory.h"

namespace KelvadoPuzzle {
namespace {
engine::DataDirectory& Directory() {
    // DataDirectory() reports a missing service as nullptr; here that becomes an exception, so the
    // path builders never join onto nothing.
    engine::DataDirectory* dir = Paths::DataDirectory();
    if (dir == nullptr) throw std::logic_error("Paths: no data directory service is installed");
    return *dir;
}
}  // namespace

std::string Paths::CurrentLevel() { return Directory().Join(CurrentLevelFileName); }
std::string Paths::RestartLevel() { return Directory().Join(RestartLevelFileName); }
std::string Paths::UndoMoves() { return Directory().Join(UndoMovesFileName); }

engine::DataDirectory* Paths::DataDirectory() {
    engine::App* app = engine::App::TryCurrent();
    return app ? app->GetService<engine::DataDirectory>() : nullptr;
}

}  // namespace KelvadoPuzzle
