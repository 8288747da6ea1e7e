#include "src/puzzle/data/Paths.h"

#include <stdexcept>

#include "engine/core/App.h"
#include "engine/platform/DataDirectory.h"

namespace KelvadoPuzzle {
namespace {

struct ResolvedPaths {
    std::string root;
    std::string currentLevel;
    std::string restartLevel;
    std::string undoMoves;
};

const ResolvedPaths& Resolved() {
    static ResolvedPaths paths;
    engine::DataDirectory* dir = Paths::DataDirectory();
    if (dir == nullptr) throw std::logic_error("Paths: no data directory service is installed");
    if (paths.currentLevel.empty() || paths.root != dir->Root()) {
        paths.root = dir->Root();
        paths.currentLevel = dir->Join(Paths::CurrentLevelFileName);
        paths.restartLevel = dir->Join(Paths::RestartLevelFileName);
        paths.undoMoves = dir->Join(Paths::UndoMovesFileName);
    }
    return paths;
}

}  // namespace

const std::string& Paths::CurrentLevel() { return Resolved().currentLevel; }
const std::string& Paths::RestartLevel() { return Resolved().restartLevel; }
const std::string& Paths::UndoMoves() { return Resolved().undoMoves; }

engine::DataDirectory* Paths::DataDirectory() {
    engine::App* app = engine::App::TryCurrent();
    return app ? app->GetService<engine::DataDirectory>() : nullptr;
}

}  // namespace KelvadoPuzzle
