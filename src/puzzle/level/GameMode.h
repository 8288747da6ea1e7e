#pragma once
// The board's input mode, read and set through the game manager: whether taps are handled,
// whether a booster owns them, and whether a transfer or a win is under way.

namespace KelvadoPuzzle {

enum class GameMode {
    Playing = 0,
    Pause = 1,
    Win = 2,
    Shuffle = 3,
    Recolor = 4,
    Undo = 5,
    AddBox = 6,
    BlockAnimating = 7,
};

const char* ToString(GameMode mode);

}  // namespace KelvadoPuzzle
