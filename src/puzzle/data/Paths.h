#pragma once
// Where the level store keeps its files: three files in the persistent data directory (the
// App's engine::DataDirectory service) and the packaged level list.

#include <string>
#include <string_view>

namespace engine {
class DataDirectory;
}

namespace KelvadoPuzzle {

struct Paths {
    static constexpr std::string_view CurrentLevelFileName = "CurrentLevel.json";
    static constexpr std::string_view RestartLevelFileName = "RestartLevel.json";
    static constexpr std::string_view UndoMovesFileName = "UndoMoves.json";
    // Resource name of the packaged level list.
    static constexpr std::string_view GetAllLevels = "JsonFiles/AllLevels";

    // Full paths inside the current App's data directory. Resolved when first used, and again
    // only if the App's data directory changes (tests run several Apps one after another).
    // Without an App or a data directory service these throw std::logic_error.
    static const std::string& CurrentLevel();
    static const std::string& RestartLevel();
    static const std::string& UndoMoves();

    // The current App's data directory; nullptr when there is none.
    static engine::DataDirectory* DataDirectory();
};

}  // namespace KelvadoPuzzle
