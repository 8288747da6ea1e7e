#pragma once
// Where the level store keeps its files: three files in the persistent data directory (the
// App's engine::DataDirectory service), the packaged level list and the palette asset.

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
    // Resource name of the colour palettes, whose size bounds the colours a level may use.
    static constexpr std::string_view ColorPalettes = "Data/ColorPalettes";

    // Full paths inside the current App's data directory. Without an App or a data directory
    // service these throw std::logic_error.
    static std::string CurrentLevel();
    static std::string RestartLevel();
    static std::string UndoMoves();

    // The current App's data directory; nullptr when there is none.
    static engine::DataDirectory* DataDirectory();
};

}  // namespace KelvadoPuzzle
