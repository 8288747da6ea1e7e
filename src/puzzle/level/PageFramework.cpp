/*
 * Gives the page and loss-reason enums readable names as string literals, so the returned pointers
 * stay valid and nobody frees them.
 */
#include "src/puzzle/level/PageFramework.h"

namespace KelvadoPuzzle {

const char* ToString(PageId page) {
    switch (page) {
        case PageId::HomePanel: return "HomePanel";
        case PageId::LevelPanel: return "LevelPanel";
        case PageId::LevelCompletePanel: return "LevelCompletePanel";
        case PageId::OutOfMovesPopup: return "OutOfMovesPopup";
    }
    // Reached only by a value outside the four listed pages.
    return "Unknown";
}

const char* ToString(LevelFailedType type) {
    return type == LevelFailedType::NoMoves ? "NoMoves" : "NoColorMatch";
}

}  // namespace KelvadoPuzzle
