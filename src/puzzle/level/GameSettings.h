#pragma once
// Designer-set values of the board, read from data assets at start-up: the game settings
// ("Data/GameSettings": defaults of the saved switches and the first level) and the board
// settings ("Data/BoardSettings": layout pitch, box sizes, animation timings and speed-up).

#include <string>
#include <string_view>

namespace KelvadoPuzzle {

struct GameSettings {
    int levelIndex = 1;
    int coins = 0;
    bool isMusicEnable = false;  // the asset switches them on
    bool isSoundEnable = false;
    bool isVibrateEnable = false;
    std::string appPackageName;
    std::string developerId;
    std::string privacyPolicy;

    // The packaged asset, or the defaults above when it is missing or unreadable (logged).
    static GameSettings LoadDefault();
};

struct BoardSettings {
    float blockYoffset = 1.01f;            // vertical pitch of cells
    float blockZoffset = 0.5f;             // depth step between cells
    float defaultOneBlockBoxSize = 1.3f;   // drawn height of a box of one cell
    float boxWidth = 1.5f;                 // drawn width of every box
    float selectionDelay = 0.03f;          // stagger of the selection lift
    float selectionAnimTime = 0.15f;       // lift, lower and re-seat duration
    float speedMultiplier = 10.0f;         // playback speed of moves, clears and re-seats
    int lowMovesThreshold = 3;             // the character worries from this many moves left
    float cameraOrthographicSize = 10.67f;  // half the visible height: 12 units across a 9:16 screen

    static BoardSettings LoadDefault();
};

}  // namespace KelvadoPuzzle
