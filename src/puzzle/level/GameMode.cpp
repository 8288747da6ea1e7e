/*
 * Turns a mode into its enumerator's name for text output. The switch has no default case, so a
 * value outside the enumeration ends at "Unknown".
 */
#include "src/puzzle/level/GameMode.h"

namespace KelvadoPuzzle {

const char* ToString(GameMode mode) {
    switch (mode) {
        case GameMode::Playing: return "Playing";
        case GameMode::Pause: return "Pause";
        case GameMode::Win: return "Win";
        case GameMode::Shuffle: return "Shuffle";
        case GameMode::Recolor: return "Recolor";
        case GameMode::Undo: return "Undo";
        case GameMode::AddBox: return "AddBox";
        case GameMode::BlockAnimating: return "BlockAnimating";
    }
    return "Unknown";
}

}  // namespace KelvadoPuzzle
